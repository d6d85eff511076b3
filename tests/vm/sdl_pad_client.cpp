// A game's view of the pads: SDL2, as Debian ships it, opens every game
// controller and prints one line for each thing it sees, flushed at once,
// so that the suite reads what a game would get:
//   ready
//   added PATH standard|missing CONTROL player INDEX
//   button PATH NAME 0|1
//   axis PATH NAME VALUE
//   removed PATH
// PATH is the controller's event node, by which the suite knows whose pad
// it is; INDEX is the player SDL gives the controller to (0 is a game's
// player 1). Ends on SIGTERM. Built only where SDL2 is found; linked
// dynamically, unlike the rest of the suite.
#include <SDL.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The standard layout: every button and axis a game may ask for.
std::string MissingControl(SDL_GameController* controller) {
  for (int b = 0; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b) {
    const auto button = static_cast<SDL_GameControllerButton>(b);
    if (!SDL_GameControllerHasButton(controller, button)) return SDL_GameControllerGetStringForButton(button);
  }
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
    const auto axis = static_cast<SDL_GameControllerAxis>(a);
    if (!SDL_GameControllerHasAxis(controller, axis)) return SDL_GameControllerGetStringForAxis(axis);
  }
  return "";
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("ready\n");
  std::map<SDL_JoystickID, std::string> paths;
  std::map<SDL_JoystickID, SDL_GameController*> open;
  SDL_Event event;
  bool running = true;
  while (running && SDL_WaitEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (controller == nullptr) break;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        const char* path = SDL_GameControllerPath(controller);
        paths[id] = path != nullptr ? path : "?";
        open[id] = controller;
        const std::string missing = MissingControl(controller);
        std::printf("added %s %s player %d\n", paths[id].c_str(),
                    missing.empty() ? "standard" : ("missing " + missing).c_str(),
                    SDL_GameControllerGetPlayerIndex(controller));
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED:
        std::printf("removed %s\n", paths[event.cdevice.which].c_str());
        if (open.count(event.cdevice.which) != 0) SDL_GameControllerClose(open[event.cdevice.which]);
        open.erase(event.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        std::printf("button %s %s %d\n", paths[event.cbutton.which].c_str(),
                    SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button)),
                    event.cbutton.state == SDL_PRESSED ? 1 : 0);
        break;
      case SDL_CONTROLLERAXISMOTION:
        std::printf("axis %s %s %d\n", paths[event.caxis.which].c_str(),
                    SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis)),
                    event.caxis.value);
        break;
      default:
        break;
    }
  }
  SDL_Quit();
  return 0;
}
