#pragma once
#include <functional>
#include <string>
#include <vector>

#include "levels/template/template.h"
#include "shell/contract.h"

namespace fixtures {

// The shell as a level sees it, with every completion call noted (its time, and what the
// player sees at that moment) before it is passed on. The level's test says how to read the
// back button and a flag it watches.
struct Recorder : shell::Contract {
    struct Call {
        std::string name;
        double at;
        bool optionsShown, backShown, watched;
    };
    shell::Contract& real;
    std::vector<Call> calls;
    std::function<bool()> backShown = [] { return false; };
    std::function<bool()> watched = [] { return false; };

    explicit Recorder(shell::Contract& r) : real(r) { shell::setRoot(this); }
    ~Recorder() override {
        if (shell::root() == this) shell::setRoot(&real);
    }
    void note(const std::string& name) {
        calls.push_back({name, real.loop().now(), real.options()->visible(), backShown(), watched()});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.name);
        return out;
    }

    rt::ClipPtr bgClip() const override { return real.bgClip(); }
    rt::ObjPtr options() override { return real.options(); }
    rt::ObjPtr ophide() override { return real.ophide(); }
    void interAdFun() override {
        note("interAdFun");
        real.interAdFun();
    }
    int& tId(int n) override { return real.tId(n); }
    void timerFunc(int n) override { real.timerFunc(n); }
    void scoreFunc(int n) override {
        note("scoreFunc" + std::to_string(n));
        real.scoreFunc(n);
    }
    void incFunc() override {
        note("incFunc");
        real.incFunc();
    }
    void gotoScreen(const std::string& label) override {
        note("gotoScreen " + label);
        shell::setRoot(&real);  // the screens that follow belong to the shell alone
        real.gotoScreen(label);
    }
    void addToRoot(rt::ObjPtr c) override { real.addToRoot(std::move(c)); }
    rt::Loop& loop() override { return real.loop(); }
};

// A level of the template's recorder: its back button read, and the moment the completion
// delay is started noted as "delay" (the level asks the loop for it while `armed`).
struct TemplateRecorder : Recorder {
    explicit TemplateRecorder(shell::Contract& r) : Recorder(r) {
        backShown = [] {
            auto* s = levels::TemplateScene::current();
            return s && s->child("backbtn")->visible();
        };
    }
    bool armed = false;
    rt::Loop& loop() override {
        if (armed) note("delay");
        return real.loop();
    }
};

}  // namespace fixtures
