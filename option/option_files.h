// The files of the settings tool's folder: the settings file, its temporary twin and the pictures.
#pragma once

namespace option {

constexpr const char* kSettingsFile = "vantor.ini";
// Written first and then renamed over the settings file, so a reader never sees half a file.
constexpr const char* kTemporaryFile = "vantor.ini.new";
// The level pictures option_level0.bmp .. option_level3.bmp (33x49), a life (20x36), the window
// icon (32x32): 8-bit BMP pictures.
constexpr const char* kLevelPicture = "option_level";
constexpr const char* kLifePicture = "option_life.bmp";
constexpr const char* kIconPicture = "option_icon.bmp";
constexpr int kLevelWidth = 33, kLevelHeight = 49;
constexpr int kLifeWidth = 20, kLifeHeight = 36;
constexpr int kIconSize = 32;

}  // namespace option
