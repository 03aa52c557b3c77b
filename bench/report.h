#pragma once
// What the benchmarks without a framework share: their command line (a count and --json FILE),
// medians, and the JSON they leave for bench/summary.py.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Args {
    int count = 0;
    std::string json;
    std::vector<std::string> flags;  // the others asked for that were given
};

// [COUNT] [--json FILE] and any of `flags`; false (after the usage on stderr) otherwise.
inline bool parseArgs(int argc, char** argv, int count, const std::vector<std::string>& flags, Args& a,
                      const char* usage) {
    a.count = count;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        if (s == "--json" && i + 1 < argc) a.json = argv[++i];
        else if (std::find(flags.begin(), flags.end(), s) != flags.end()) a.flags.push_back(s);
        else if (std::atoi(s.c_str()) > 0) a.count = std::atoi(s.c_str());
        else {
            std::fprintf(stderr, "usage: %s\n", usage);
            return false;
        }
    }
    return true;
}

// Writes the JSON when a file was asked for; false with a message when it cannot.
inline bool writeJson(const Args& a, const std::string& json) {
    if (a.json.empty()) return true;
    std::ofstream out(a.json);
    out << json;
    if (out) return true;
    std::fprintf(stderr, "cannot write %s\n", a.json.c_str());
    return false;
}

}  // namespace bench
