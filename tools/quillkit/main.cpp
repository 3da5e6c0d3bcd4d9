/*
 * Parses the command line and hands each command to its quillkit function, whose return value
 * becomes the exit status. Malformed arguments print the usage text to stderr and exit with 2.
 * Help prints the same text to stdout and exits with 0.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/images/palette_variant.h"
#include "quillkit/commands.h"

namespace {
const char* kUsage =
    "usage:\n"
    "  quillkit dump FILE                        the file as stored, as JSON\n"
    "  quillkit dump --loaded [--project DIR] FILE\n"
    "                                            the record as the player holds it after loading\n"
    "  quillkit build JSON -o FILE               writes the file back from its JSON\n"
    "  quillkit check [DIR]                      loads a project as the player does, and reads its required images\n"
    "  quillkit image BMP -o PNG                 converts a bitmap with its own colours to PNG\n"
    "  quillkit bitmap SOURCE -o BMP             draws an 8-bit bitmap from its text source\n"
    "  quillkit blendtable PALETTE N -o FILE     the 8-bit blending table of palette variant N\n"
    "  quillkit tune SOURCE -o FILE              a tune from its text source as .wav, .ogg or .mid\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // The program name is left out of args, and the command word is then removed, so args holds
    // only the command's arguments.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "dump") {
        bool loaded = false;
        std::string project = ".", file;
        // Options may come in any order. The first word not starting with '-' is the file, and any
        // further word is a usage error.
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--loaded") loaded = true;
            else if (args[i] == "--project" && i + 1 < args.size()) project = args[++i];
            else if (file.empty() && args[i][0] != '-') file = args[i];
            else return Usage();
        }
        return file.empty() ? Usage() : qm::quillkit::Dump(file, loaded, project);
    }
    if (command == "build") {
        std::string json, output;
        for (size_t i = 0; i < args.size(); ++i) {
            // -o takes the next word as the output. Both the JSON file and -o are required.
            if (args[i] == "-o" && i + 1 < args.size()) output = args[++i];
            else if (json.empty() && args[i][0] != '-') json = args[i];
            else return Usage();
        }
        return json.empty() || output.empty() ? Usage() : qm::quillkit::Build(json, output);
    }
    if (command == "check") {
        if (args.size() > 1) return Usage();
        return qm::quillkit::Check(args.empty() ? "." : args[0]);
    }
    // These three commands take the same form, one input and -o output, and differ only in the
    // function called.
    if (command == "image" || command == "bitmap" || command == "tune") {
        std::string input, output;
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "-o" && i + 1 < args.size()) output = args[++i];
            else if (input.empty() && args[i][0] != '-') input = args[i];
            else return Usage();
        }
        if (input.empty() || output.empty()) return Usage();
        if (command == "tune") return qm::quillkit::MakeTune(input, output);
        return command == "image" ? qm::quillkit::Image(input, output) : qm::quillkit::Bitmap(input, output);
    }
    if (command == "blendtable") {
        // Only the exact order PALETTE N -o FILE is accepted.
        if (args.size() != 4 || args[2] != "-o") return Usage();
        char* end = nullptr;
        const long variant = std::strtol(args[1].c_str(), &end, 10);
        // The variant must be decimal with nothing after it, and must lie in the range 0 to
        // kPaletteVariants - 1.
        if (*end != '\0' || variant < 0 || variant >= qm::kPaletteVariants) return Usage();
        return qm::quillkit::BlendTable(args[0], static_cast<int>(variant), args[3]);
    }
    if (command == "--help" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return Usage();
}
