// The text form of records for the data tool: every field under its table
// name, texts as UTF-8 where that converts back to the same bytes, and
// whatever a byte-exact rebuild needs (counts that differ from the content,
// texts stored in an irregular form, dropped fields, ignored words).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "data/record.h"

namespace qm {

using Json = nlohmann::ordered_json;

// The record in the layout of `version`.
Json RecordToJson(const cRecord& record, uint32_t version);
// Fills the record from its text form in the layout of `version`. Fields the
// text leaves out keep their values; an unknown name, a wrong shape or a
// value out of its field's range is an error naming the field.
bool RecordFromJson(cRecord& record, const Json& json, uint32_t version, std::string& error);

Json TextToJson(const std::string& cp932);
bool TextFromJson(const Json& json, std::string& cp932, std::string& error);

std::string ToHex(const uint8_t* bytes, size_t size);
bool FromHex(const std::string& hex, std::vector<uint8_t>& bytes);

}  // namespace qm
