#include "report/system_report.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/port.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

namespace {

constexpr double kBytesPerMegabyte = 1048576.0;

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// /proc/cpuinfo and /proc/meminfo both hold "key : value" lines; the first
// line with the key wins (for cpuinfo, that is the first processor).
std::string ProcValue(const char* file, std::string_view key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string_view view(line);
        if (Trimmed(view.substr(0, colon)) == key) return std::string(Trimmed(view.substr(colon + 1)));
    }
    return {};
}

// meminfo gives kilobytes; 0 when the key is missing.
double MeminfoMegabytes(std::string_view key) {
    return std::strtod(ProcValue("/proc/meminfo", key).c_str(), nullptr) * 1024.0 / kBytesPerMegabyte;
}

// The OS line keeps the shape "<name> <service pack> PID <platform id> Build
// <build>": the name is "Linux <release>", the kernel's version text stands
// where the service pack was, the platform id is 0 (Linux has none), and the
// build is the patch level of the release ("6.1.76-..." gives 76), the
// number that plays the build's part in a kernel version.
void WriteOsLine() {
    utsname system{};
    if (uname(&system) != 0) {
        Log("OS : %s %s PID %d Build %d", "Linux", "", 0, 0);
        return;
    }
    int major = 0, minor = 0, patch = 0;
    std::sscanf(system.release, "%d.%d.%d", &major, &minor, &patch);
    std::string name = Utf8ToCp932(std::string("Linux ") + system.release);
    std::string version = Utf8ToCp932(system.version);
    Log("OS : %s %s PID %d Build %d", name.c_str(), version.c_str(), 0, patch);
}

// The kernel already knows the clock, so no timed measurement is needed;
// machines whose cpuinfo lacks a field report it empty or 0.
void WriteCpuLine() {
    std::string vendor = Utf8ToCp932(ProcValue("/proc/cpuinfo", "vendor_id"));
    std::string brand = Utf8ToCp932(ProcValue("/proc/cpuinfo", "model name"));
    int megahertz = static_cast<int>(std::strtod(ProcValue("/proc/cpuinfo", "cpu MHz").c_str(), nullptr));
    Log("CPU : %s %s %d", vendor.c_str(), brand.c_str(), megahertz);
}

// Swap stands in for the "virtual" memory lines.
void WriteMemoryLines() {
    Log("Mem Total : %.3fMB", MeminfoMegabytes("MemTotal"));
    Log("Mem Free : %3.fMB", MeminfoMegabytes("MemAvailable"));
    Log("Vir Total : %.3fMB", MeminfoMegabytes("SwapTotal"));
    Log("Vir Free : %3.fMB", MeminfoMegabytes("SwapFree"));
}

// The drive of the current directory is where the game writes its files.
void WriteDiskLine() {
    struct statvfs disk {};
    double freeBytes = 0;
    if (statvfs(".", &disk) == 0) freeBytes = static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
    Log("HD Free : %3.fMB", freeBytes / kBytesPerMegabyte);
}

void WriteDisplayLine() {
    Port* port = ActivePort();
    Rect bounds = port ? port->DisplayBounds() : Rect{};
    Log("Display : (%d,%d)", bounds.width, bounds.height);
}

// There is no icon-title font to ask about; the report names the generic
// face the port draws boxes with, and the Shift-JIS character set (128)
// every text of the game is in.
void WriteFontLine() {
    constexpr unsigned kShiftJisCharset = 128;
    Log("System Font : %s (%d,%d) %u", "sans-serif", 0, 0, kShiftJisCharset);
}

}  // namespace

void WriteSystemReport() {
    WriteOsLine();
    WriteCpuLine();
    WriteMemoryLines();
    WriteDiskLine();
    WriteDisplayLine();
    WriteFontLine();
}

void WriteDisplayReport(bool /*withFormats*/, bool windowed, int bitsPerPixel) {
    Log(windowed ? "Mode : Window" : "Mode : Fullscreen");
    Log("Bpp : %d", bitsPerPixel);
}

}  // namespace qm
