// Hit testing runs on every pointer move: it must not allocate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "runtime/runtime.h"

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

// Counts allocations of this thread while asked to; everything else is plain malloc/free.
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(HitTest, AllocatesNothing) {
    rt::Runtime rt(30, 400, 300);
    rt::Look hot;
    hot.shape = rt::Look::Shape::None;
    hot.box = {0, 0, 20, 20};
    // a few levels deep, several children each, like a view with its strip and panels
    std::shared_ptr<rt::DisplayObject> deepest;
    for (int a = 0; a < 4; ++a) {
        auto group = std::make_shared<rt::DisplayObject>();
        rt.stage.root()->addChild(group);
        for (int b = 0; b < 6; ++b) {
            auto inner = std::make_shared<rt::DisplayObject>();
            inner->setPos(b * 60, a * 70);
            group->addChild(inner);
            for (int c = 0; c < 3; ++c) {
                auto leaf = std::make_shared<rt::DisplayObject>();
                leaf->setLook(hot);
                leaf->setPos(c * 20, 0);
                inner->addChild(leaf);
                deepest = leaf;
            }
        }
    }
    rt::ObjPtr hit, miss;
    allocations = 0;
    counting = true;
    for (int i = 0; i < 10; ++i) {
        hit = rt.stage.hitTest({5 * 60 + 45, 3 * 70 + 5});
        miss = rt.stage.hitTest({399, 299});
    }
    counting = false;
    EXPECT_EQ(hit, deepest);
    EXPECT_EQ(miss, nullptr);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
