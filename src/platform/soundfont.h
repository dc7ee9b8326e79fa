// Where the General MIDI SoundFont for the music is looked for.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The places tried, in order: the setting PARVELIN_SOUNDFONT, "soundfont.sf2"
// in the program folder, each entry of SDL_SOUNDFONTS (separated by ';'),
// then the SoundFonts Debian installs.
std::vector<std::string> SoundFontCandidates();
// The first candidate that is a regular file, or "" when there is none.
std::string FindSoundFont();

}  // namespace plat
