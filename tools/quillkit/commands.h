// The commands of quillkit. Each returns the process exit status.
#pragma once

#include <string>
#include <vector>

namespace qm::quillkit {

int Dump(const std::string& file, bool loaded, const std::string& project);
int Build(const std::string& json, const std::string& output);
int Check(const std::string& project);
int Image(const std::string& bitmap, const std::string& output);
int Bitmap(const std::string& source, const std::string& output);
int BlendTable(const std::string& paletteImage, int variant, const std::string& output);
int MakeTune(const std::string& source, const std::string& output);

}  // namespace qm::quillkit
