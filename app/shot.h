#pragma once
#include <memory>
#include <string>

#include "runtime/stage.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace app {

class Renderer;

// Draws the stage with a software renderer into PNG files of the stage's size, with
// diagnostic captions. Needs no display and no video subsystem. Keeps its canvas and its
// rendered text from one shot to the next (a new one for each shot would render every
// caption again).
class ShotCamera {
public:
    ShotCamera();
    ~ShotCamera();
    ShotCamera(const ShotCamera&) = delete;
    ShotCamera& operator=(const ShotCamera&) = delete;

    // False with the reason when the picture could not be drawn or written.
    bool shoot(const rt::Stage& stage, const std::string& path, std::string* err);

private:
    bool canvas(int w, int h, std::string* err);
    void drop();

    SDL_Surface* surf_ = nullptr;
    SDL_Renderer* ren_ = nullptr;
    std::unique_ptr<Renderer> painter_;
};

// One shot with a camera of its own.
bool savePng(const rt::Stage& stage, const std::string& path, std::string* err);

}  // namespace app
