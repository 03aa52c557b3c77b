#pragma once
#include <functional>
#include <string>

#include "runtime/clip.h"
#include "runtime/loop.h"

namespace shell {

// What a level scene, its clips and its mini-games may use of the root. The shell never
// calls into a level after making it; everything here is called by the level side.
class Contract {
public:
    virtual ~Contract() = default;

    virtual rt::ClipPtr bgClip() const = 0;
    virtual rt::ObjPtr options() = 0;
    virtual rt::ObjPtr ophide() = 0;
    virtual void interAdFun() = 0;
    // Level clock n: tId(n) holds the id of its 1000 ms interval, timerFunc(n) is its tick.
    virtual int& tId(int n) = 0;
    virtual void timerFunc(int n) = 0;
    virtual void scoreFunc(int n) = 0;
    virtual void incFunc() = 0;
    // Moves the root to a screen ("escapepage", "scorepage").
    virtual void gotoScreen(const std::string& label) = 0;
    // Adds a child to the root itself (level 1's carrier clips).
    virtual void addToRoot(rt::ObjPtr child) = 0;
    virtual rt::Loop& loop() = 0;
    // Accelerometer readings (in g) for a level, keyed, registered in the level's scope.
    virtual void onTilt(const std::string& key, std::function<void(double x, double y, double z)> fn, rt::Scope s) {
        (void)key;
        (void)fn;
        (void)s;
    }

    // The level start's clock start: a new 1000 ms interval on timerFunc(n), kept in tId(n).
    void startClock(int n);
};

// The root of the running game; nullptr before it is made.
Contract* root();
void setRoot(Contract* c);

}  // namespace shell
