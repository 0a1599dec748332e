#pragma once
// The game's art, made in code and found by name: meshes, UI sprites and sound clips. Each kind
// is one table in its own file (meshes.cpp, sprites.cpp, clips.cpp) that lists every name there is;
// a mesh or clip is made on first use and kept for the process, so the same name always gives
// the same object. Scene builders ask here for everything they show or play: a name with no art
// is an error line naming it, never a silently invisible object or a silent sound.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite_atlas.h"

namespace rb::art {

// Null (with an error line) for a name that has no art.
std::shared_ptr<const Mesh> mesh(std::string_view name);
std::shared_ptr<AudioClip> clip(std::string_view name);
// Sprites are drawn into the UI atlas by name; this only checks the name, with an error line
// when it has no art, and gives it back so a builder can write `img.sprite = art::sprite("x")`.
std::string_view sprite(std::string_view name);
// Every sprite painted and packed into one atlas page, once per process (a window needs it;
// headless runs never paint).
std::shared_ptr<const SpriteAtlas> spriteAtlas();
// One sprite painted on its own (the window icon); empty for a name with no art.
PixelImage spriteImage(std::string_view name);

// Where the lamps are painted on a vehicle's body ("car_0" to "car_4", "traffic_car" and the other
// traffic), in its metres, so that a light a scene adds (the garage's headlights, brake and tail
// lights) sits on them whatever the shape. None for a mesh without lamps.
struct Lamps {
    float front;      // z of the nose's face
    float back;       // z of the tail's face
    float y;          // height of the lamps' middle
    float x;          // middle of each lamp, either side
    float halfWidth;  // of one lamp
};
std::optional<Lamps> lampsOn(std::string_view mesh);

bool hasMesh(std::string_view name);
bool hasClip(std::string_view name);
bool hasSprite(std::string_view name);

std::vector<std::string_view> meshNames();
std::vector<std::string_view> clipNames();
std::vector<std::string_view> spriteNames();

}  // namespace rb::art
