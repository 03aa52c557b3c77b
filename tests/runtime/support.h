#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace rttest {

// A runtime whose faults are collected: a test that does not expect one fails on it.
struct RuntimeTest : ::testing::Test {
    explicit RuntimeTest(int fps = 30) : r(fps) {
        r.onFault = [this](const std::string& m) { faults.push_back(m); };
    }
    ~RuntimeTest() override { EXPECT_TRUE(faults.empty()) << "unexpected fault: " << faults.front(); }

    void load(const std::string& json) { r.library.loadText(json, "test"); }
    rt::ClipPtr make(const std::string& name) {
        auto c = r.make<rt::Clip>(name);
        EXPECT_TRUE(c) << name;
        return c;
    }
    rt::ClipPtr onStage(const std::string& name) {
        auto c = make(name);
        if (c) r.stage.root()->addChild(c);
        return c;
    }
    // Takes the faults seen so far.
    std::vector<std::string> takeFaults() { return std::exchange(faults, {}); }

    rt::Runtime r;
    std::vector<std::string> faults;
    std::vector<std::string> log;
};

// A plain object with a rectangular look (a hit area when shape is None).
inline rt::ObjPtr box(const std::string& name, double x, double y, double w, double h,
                      rt::Look::Shape shape = rt::Look::Shape::Rect) {
    auto o = std::make_shared<rt::DisplayObject>();
    o->setName(name);
    o->setPos(x, y);
    rt::Look l;
    l.shape = shape;
    l.box = {0, 0, w, h};
    o->setLook(l);
    return o;
}

inline std::vector<std::string> childNames(const rt::DisplayObject& o) {
    std::vector<std::string> v;
    for (auto& c : o.children()) v.push_back(c->name());
    return v;
}

}  // namespace rttest
