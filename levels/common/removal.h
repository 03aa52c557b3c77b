#pragma once
#include <span>
#include <string>

#include "levels/common/strip.h"

namespace levels {

// One row of a level's removal table: item `item` leaves the strip once every request
// `mi<K>` of `requests` (0 ends the list) and the extra flag `also` are set; the row then
// clears its requests, and `also` too when `clearAlso`.
struct RemovalRow {
    int item = 0;
    int requests[2]{};
    FlagRef also{};
    bool clearAlso = false;
};

// `moveinventory`: walks the rows in order; each row whose condition holds removes its item
// (a no-op once the item has left) and clears its flags; the others wait for a later call.
class Removals {
public:
    // `family`: the request flags ("mi": mi<K>).
    Removals(LevelScene& scene, Strip& strip, std::span<const RemovalRow> rows, std::string family);
    void moveinventory();
    // Sets request mi<K> and carries out what is pending.
    void request(int k);
    std::span<const RemovalRow> rows() const { return rows_; }

private:
    LevelScene& scene_;
    Strip& strip_;
    std::span<const RemovalRow> rows_;
    std::string family_;
};

}  // namespace levels
