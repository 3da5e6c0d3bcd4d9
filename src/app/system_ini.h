// The player's own settings file "System.ini": display, sound and debug
// switches, and a stage file to test-play. The project settings name its
// keys and give their defaults (IniKeys); the file overrides them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/project_settings_items.h"

namespace qm {

// Positions in IniKeys; the key at a position sets the entry of that name.
enum SystemIniEntry : size_t {
    kIniDirect3D,
    kIniWindowMode,
    kIniBpp,
    kIniVSync,
    kIniD3DFontCache,
    kIniDDFontCache,
    kIniDDVideoStretch,
    kIniShowFps,
    kIniFreeStage,
    kIniEnglish,
    kIniMidiDirectMusic,
    kSystemIniEntryCount,
};

// FreeStage shares its buffer with the command line's stage file: a text
// and its closing NUL.
constexpr size_t kFreeStageBufferSize = 260;
// A file that has not ended by then counts as one without an end marker.
constexpr int kMaxSystemIniLines = 10000;

struct SystemIni {
    int32_t Direct3D = 0;    // 1 Direct3D, 0 DirectDraw, 2 or more: ask
    int32_t WindowMode = 0;  // 0 full screen, 1 window, 2 remembered sizable window
    int32_t Bpp = 0;         // 8, 16 or 32; 0: chosen at start-up
    int32_t VSync = 0;       // 0 off, 1 on, 2 or more: chosen at start-up
    int32_t D3D_FontCache = 0;
    int32_t DD_FontCache = 0;
    int32_t DD_VideoStretch = 0;
    int32_t ShowFps = 0;
    std::string FreeStage;  // CP932, always shorter than kFreeStageBufferSize
    int32_t English = 0;
    int32_t Midi_DirectMusic = 0;
    // This player's own keys, which the editing tool neither writes nor
    // needs: 1 stops the game while its window is in the background; 1
    // scales the picture smoothly to the window instead of by whole
    // multiples with sharp pixels.
    int32_t PauseInBackground = 1;
    int32_t SmoothScale = 0;

    // The number entry at `index`; null for FreeStage and past the end.
    int32_t* Number(size_t index);
};

// The settings of this run, filled by start-up and fixed afterwards.
SystemIni& TheSystemIni();

// The project's defaults. A default FreeStage that does not fit its buffer
// is logged and left empty.
SystemIni SystemIniDefaults(const std::vector<cIniKey>& keys);

// Takes `cp932` as the stage file when it fits the buffer; otherwise logs
// that the text from `source` was ignored and keeps the old one.
bool SetFreeStage(SystemIni& settings, std::string_view cp932, const char* source);

// Parses the file over `settings`, byte by byte: "key=value" lines whose
// keys are looked up in `keys` (exactly, case and all), then among the
// player's own keys ("PauseInBackground", "SmoothScale"); unknown keys and
// lines without "=" are ignored. The file must end with an "Exit" line or a
// zero byte; without one the parse fails, having possibly changed some
// entries already. False also when the file cannot be opened.
bool ReadSystemIni(const std::filesystem::path& path, SystemIni& settings, const std::vector<cIniKey>& keys);

}  // namespace qm
