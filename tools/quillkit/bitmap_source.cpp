/*
 * Turns a bitmap source text into an IndexedPicture by running its commands one by one against a
 * pixel grid that starts all at colour 0. Palette and font files named by the source are read into
 * the drawing's state as their commands come, so later commands see them. A line reader numbers
 * every line, and each parse error is thrown as a SourceError carrying "path:line: why".
 * DrawBitmapSource catches only that type and turns it into an empty result plus the message, so
 * any other exception still propagates.
 */
#include "quillkit/bitmap_source.h"

#include <fstream>
#include <map>
#include <sstream>

namespace qm::quillkit {

namespace {

namespace fs = std::filesystem;

// Largest width or height that size accepts, which keeps width * height within 4096 * 4096 pixels.
constexpr int kMaxSide = 4096;

// Thrown by every parse failure and caught only in DrawBitmapSource, where its text becomes the
// caller's error.
struct SourceError {
    std::string text;
};

// The lines of a text file, with their numbers for messages.
class LineReader {
public:
    explicit LineReader(const fs::path& path) : path_(path), file_(path) {
        if (!file_) throw SourceError{path.string() + ": cannot be read"};
    }
    // number_ counts every line read, comments and blank lines included, so Fail reports the line
    // as it is numbered in the file. A trailing '\r' is dropped so files with CRLF line ends parse
    // the same way.
    bool Next(std::string& line) {
        while (std::getline(file_, line)) {
            ++number_;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        return false;
    }
    // The next line that is neither empty nor a comment.
    bool NextCommand(std::string& line) {
        while (Next(line)) {
            size_t start = line.find_first_not_of(" \t");
            if (start != std::string::npos && line[start] != '#') return true;
        }
        return false;
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw SourceError{path_.string() + ":" + std::to_string(number_) + ": " + why};
    }

private:
    fs::path path_;
    std::ifstream file_;
    int number_ = 0;
};

// std::stoi throws on text that is not a number or that overflows an int, and `used` rejects
// trailing characters. For example, "12px" stops after 2 of its 4 characters and fails.
int ParseInt(LineReader& in, const std::string& word) {
    try {
        size_t used = 0;
        int value = std::stoi(word, &used);
        if (used == word.size()) return value;
    } catch (const std::exception&) {
    }
    in.Fail("not a number: " + word);
}

// Needs exactly six hex digits. "FF8000" gives 0xFF8000, whose shifts cast to bytes yield red
// 0xFF, green 0x80 and blue 0x00.
BitmapRgb ParseRgb(LineReader& in, const std::string& hex) {
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        in.Fail("not a colour RRGGBB: " + hex);
    unsigned long value = std::stoul(hex, nullptr, 16);
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

// step 0 returns `from` and step == steps returns `to`. Blending 0 to 255 at step 1 of 2 gives (0
// + 255 + 1) / 2 = 128.
uint8_t Blend(uint8_t from, uint8_t to, int step, int steps) {
    // Rounded to the nearest, in integers: the same bytes on every machine.
    return static_cast<uint8_t>((from * (steps - step) + to * step + steps / 2) / steps);
}

// Has 256 entries, so every index from 0 to 255 can be written. Entries the file never sets keep
// BitmapRgb's default. `names` maps a name to its index.
struct Palette {
    std::vector<BitmapRgb> colours = std::vector<BitmapRgb>(256);
    std::map<std::string, int> names;
};

// Lines apply in order, so a later colour, ramp or name overwrites an earlier one. A command is
// recognised only when its last required word is present, and words past those used are ignored.
Palette ReadPalette(const fs::path& path) {
    LineReader in(path);
    Palette palette;
    std::string line;
    auto index = [&](const std::string& word) {
        int value = ParseInt(in, word);
        if (value < 0 || value > 255) in.Fail("no colour " + word);
        return value;
    };
    while (in.NextCommand(line)) {
        std::istringstream words(line);
        std::string command, a, b, c, d;
        words >> command >> a >> b >> c >> d;
        if (command == "colour" && !b.empty()) {
            palette.colours[static_cast<size_t>(index(a))] = ParseRgb(in, b);
            if (!c.empty()) palette.names[c] = index(a);
        } else if (command == "ramp" && !d.empty()) {
            // Both ends of a ramp are set. For "ramp 16 19 000000 FFFFFF" there are 3 steps, so
            // index 17 gets (255 + 1) / 3 = 85 and index 18 gets (510 + 1) / 3 = 170.
            int first = index(a), last = index(b);
            if (last <= first) in.Fail("a ramp runs upwards");
            BitmapRgb from = ParseRgb(in, c), to = ParseRgb(in, d);
            for (int i = first; i <= last; ++i)
                palette.colours[static_cast<size_t>(i)] = {Blend(from.red, to.red, i - first, last - first),
                                                          Blend(from.green, to.green, i - first, last - first),
                                                          Blend(from.blue, to.blue, i - first, last - first)};
        } else if (command == "name" && !b.empty()) {
            palette.names[b] = index(a);
        } else {
            in.Fail("expected colour N RRGGBB [NAME], ramp FIRST LAST RRGGBB RRGGBB or name N NAME");
        }
    }
    return palette;
}

using Glyph = std::vector<std::string>;

// The header must be exactly "glyph " plus one character, and that character is the glyph's key.
// Rows run until a line that is exactly "end". A blank row passes the check and becomes an empty
// row, and rows may differ in length.
std::map<char, Glyph> ReadFont(const fs::path& path) {
    LineReader in(path);
    std::map<char, Glyph> font;
    std::string line;
    while (in.NextCommand(line)) {
        if (line.size() != 7 || line.compare(0, 6, "glyph ") != 0) in.Fail("expected glyph C");
        Glyph& glyph = font[line[6]];
        while (true) {
            if (!in.Next(line)) in.Fail("a glyph without end");
            if (line == "end") break;
            if (line.find_first_not_of("#.") != std::string::npos) in.Fail("glyph rows hold # and . only");
            glyph.push_back(line);
        }
    }
    return font;
}

// Holds the state that commands build up: the current palette, font and legend, plus the picture.
// File names in palette and font commands are resolved against the source's folder.
class Drawing {
public:
    explicit Drawing(const fs::path& source) : in_(source), folder_(source.parent_path()) {}

    // A width of 0 means size never ran. The colour table is taken from the last palette loaded,
    // but named colours were already resolved against whichever palette was loaded when each
    // command ran.
    IndexedPicture Draw() {
        std::string line;
        while (in_.NextCommand(line)) Command(line);
        if (picture_.width == 0) in_.Fail("no size given");
        picture_.colourTable = palette_.colours;
        return picture_;
    }

private:
    void Command(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        auto number = [&] {
            std::string word;
            if (!(words >> word)) in_.Fail(command + ": a value is missing");
            return ParseInt(in_, word);
        };
        auto colour = [&] {
            std::string word;
            if (!(words >> word)) in_.Fail(command + ": the colour is missing");
            return Colour(word);
        };
        // Palette and font are the only commands allowed before size.
        if (command == "palette" || command == "font") {
            std::string file;
            words >> file;
            if (command == "palette")
                palette_ = ReadPalette(folder_ / file);
            else
                font_ = ReadFont(folder_ / file);
            return;
        }
        if (command == "size") {
            int width = number(), height = number();
            if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) in_.Fail("size out of range");
            picture_.width = width;
            picture_.height = height;
            // A later size command clears everything drawn so far back to colour 0.
            picture_.indices.assign(static_cast<size_t>(width) * height, 0);
            return;
        }
        if (picture_.width == 0) in_.Fail("size must come before drawing");
        if (command == "fill") {
            Rect(0, 0, picture_.width, picture_.height, colour());
        } else if (command == "rect") {
            int x = number(), y = number(), w = number(), h = number();
            Rect(x, y, w, h, colour());
        } else if (command == "frame") {
            int x = number(), y = number(), w = number(), h = number(), t = number();
            uint8_t c = colour();
            // The four bands are top, bottom, left and right, each t thick and inside the
            // rectangle. With x=0, y=0, w=10, h=10 and t=2, rows 0-1 and 8-9 and columns 0-1 and
            // 8-9 are set, and the corners are drawn twice in the same colour.
            Rect(x, y, w, t, c);
            Rect(x, y + h - t, w, t, c);
            Rect(x, y, t, h, c);
            Rect(x + w - t, y, t, h, c);
        } else if (command == "swatch") {
            int x = number(), y = number();
            // Index i goes to column i % 16 and row i / 16, so colour 17 lands at (x+1, y+1).
            for (int i = 0; i < 256; ++i) Set(x + i % 16, y + i / 16, static_cast<uint8_t>(i));
        } else if (command == "text") {
            int x = number(), y = number(), scale = number();
            uint8_t c = colour();
            std::string text;
            // TEXT is the rest of the line after the leading whitespace. Every character in it,
            // spaces included, needs a glyph.
            std::getline(words >> std::ws, text);
            Text(x, y, scale, c, text);
        } else if (command == "legend") {
            ReadLegend();
        } else if (command == "grid") {
            int x = number(), y = number();
            int scale = 1;
            std::string word;
            if (words >> word) scale = ParseInt(in_, word);
            Grid(x, y, scale);
        } else if (command == "copy") {
            int x = number(), y = number(), w = number(), h = number(), tx = number(), ty = number();
            Copy(x, y, w, h, tx, ty);
        } else {
            in_.Fail("unknown command " + command);
        }
    }

    // A palette name is looked up before a number, so a name made of digits shadows that colour
    // number. Only plain digits are accepted, which rules out negative values.
    uint8_t Colour(const std::string& word) {
        auto named = palette_.names.find(word);
        if (named != palette_.names.end()) return static_cast<uint8_t>(named->second);
        if (word.find_first_not_of("0123456789") != std::string::npos) in_.Fail("no colour named " + word);
        int value = ParseInt(in_, word);
        if (value > 255) in_.Fail("no colour " + word);
        return static_cast<uint8_t>(value);
    }

    // Pixels outside the picture are dropped silently, so shapes may overhang its edges. Get reads
    // them as colour 0.
    void Set(int x, int y, uint8_t c) {
        if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
        picture_.indices[static_cast<size_t>(y) * picture_.width + x] = c;
    }
    uint8_t Get(int x, int y) const {
        if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return 0;
        return picture_.indices[static_cast<size_t>(y) * picture_.width + x];
    }

    // A width or height of zero or less draws nothing.
    void Rect(int x, int y, int w, int h, uint8_t c) {
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column) Set(x + column, y + row, c);
    }

    void Text(int x, int y, int scale, uint8_t c, const std::string& text) {
        if (scale < 1) in_.Fail("a scale is 1 or more");
        for (char letter : text) {
            auto glyph = font_.find(letter);
            if (glyph == font_.end()) in_.Fail(std::string("the font has no glyph ") + letter);
            size_t width = 0;
            for (size_t row = 0; row < glyph->second.size(); ++row) {
                const std::string& bits = glyph->second[row];
                width = std::max(width, bits.size());
                for (size_t column = 0; column < bits.size(); ++column)
                    if (bits[column] == '#')
                        Rect(x + static_cast<int>(column) * scale, y + static_cast<int>(row) * scale, scale, scale,
                             c);
            }
            // Each letter advances by the glyph's widest row plus a one-pixel gap, both scaled. A
            // glyph 5 wide at scale 2 moves x on by 12.
            x += (static_cast<int>(width) + 1) * scale;
        }
    }

    // Reads with NextCommand, so comment and blank lines inside a legend are skipped and '#'
    // cannot be a symbol. Symbols stay in legend_ across legends, and later definitions override
    // earlier ones.
    void ReadLegend() {
        std::string line;
        while (true) {
            if (!in_.NextCommand(line)) in_.Fail("a legend without end");
            if (line == "end") return;
            if (line.size() < 3 || line[1] != ' ') in_.Fail("expected a symbol and its colour");
            legend_[line[0]] = Colour(line.substr(2));
        }
    }

    // Reads rows with Next, so '#' can be a symbol and a blank line is a row with nothing drawn
    // that still moves y down by scale. Every character of a row, spaces included, needs a legend
    // entry.
    void Grid(int x, int y, int scale) {
        if (scale < 1) in_.Fail("a scale is 1 or more");
        std::string line;
        for (int row = 0;; ++row) {
            if (!in_.Next(line)) in_.Fail("a grid without end");
            if (line == "end") return;
            for (size_t column = 0; column < line.size(); ++column) {
                auto symbol = legend_.find(line[column]);
                if (symbol == legend_.end()) in_.Fail(std::string("no legend for ") + line[column]);
                Rect(x + static_cast<int>(column) * scale, y + row * scale, scale, scale, symbol->second);
            }
        }
    }

    // The whole source block is buffered before any pixel is written, so overlapping source and
    // target areas copy the original pixels. Source pixels outside the picture are copied as
    // colour 0.
    void Copy(int x, int y, int w, int h, int tx, int ty) {
        std::vector<uint8_t> part;
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column) part.push_back(Get(x + column, y + row));
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column) Set(tx + column, ty + row, part[static_cast<size_t>(row) * w + column]);
    }

    LineReader in_;
    fs::path folder_;
    Palette palette_;
    std::map<char, Glyph> font_;
    std::map<char, uint8_t> legend_;
    IndexedPicture picture_;
};

}  // namespace

// The LineReader constructor throws SourceError for an unreadable source, and that error is
// reported the same way as a parse error.
std::optional<IndexedPicture> DrawBitmapSource(const fs::path& source, std::string& error) {
    try {
        Drawing drawing(source);
        return drawing.Draw();
    } catch (const SourceError& failure) {
        error = failure.text;
        return std::nullopt;
    }
}

}  // namespace qm::quillkit
