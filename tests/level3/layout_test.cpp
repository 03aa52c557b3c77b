// Level 3's layout where its story needs more than the names its rows use: which box holds what.
#include <map>
#include <string>

#include "levels/common/census.h"
#include "support.h"

namespace {

// Of the three boxes that the last three dial locks open, the one opened after the pentagram
// (the low box) must not hold the pentagram's five tokens; each group lies in one box.
TEST(Level3Layout, TheBoxesHoldTheirItemsOnceOpen) {
    l3::Play p;
    std::map<int, std::string> boxOf;  // item -> the box that offers it
    for (auto [box, view] : {std::pair{"box3", "z15"}, {"box4", "z17"}, {"box5", "z22"}}) {
        std::string why;
        const rt::Symbol* sym = levels::placed(p.h.rt().library, "level3", {}, p.s->frameOf(view), box, 2, &why);
        ASSERT_TRUE(sym) << why;
        for (int n : {6, 7, 8, 9, 10, 11, 15})
            for (const rt::Placement& c : sym->children)
                if (c.name == "thing" + std::to_string(n) && c.on(2)) {
                    EXPECT_FALSE(boxOf.count(n)) << n << " in two boxes";
                    boxOf[n] = box;
                }
    }
    ASSERT_EQ(boxOf.size(), 7u);
    for (int n = 7; n <= 10; ++n) EXPECT_EQ(boxOf[n], boxOf[6]) << n;
    EXPECT_NE(boxOf[6], "box4");
    EXPECT_NE(boxOf[11], boxOf[6]);
    EXPECT_NE(boxOf[15], boxOf[6]);
    EXPECT_NE(boxOf[15], boxOf[11]);
}

}  // namespace
