#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The result of compiling a map source: the words of the map file, or the errors that stopped it.
struct MapCompileResult {
    std::vector<std::int32_t> words;
    /// "<source>:<line>: <message>", in line order; empty on success.
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }
};

/// Compiles the text form of a stage (see docs/map-format.md) into map-file words.
MapCompileResult compileMapSource(std::string_view text, std::string_view sourceName);

/// The bytes of a map file: every word little-endian.
std::string encodeMapWords(const std::vector<std::int32_t>& words);
