#pragma once

// Forts read where their base and barrel sit from "res/fort_pos.plist", which the art generator
// writes into the built package; test packages take that very file.

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

/// Copies the built package's fort layout into `packageRoot`/res.
inline ::testing::AssertionResult copyFortLayout(const std::filesystem::path& packageRoot)
{
    const std::filesystem::path source = std::filesystem::path(IRONHOLD_PACKAGE_DIR) / "res" / "fort_pos.plist";
    if (!std::filesystem::exists(source))
        return ::testing::AssertionFailure() << source << " is missing: build the package (target package) first";
    std::error_code ec;
    std::filesystem::create_directories(packageRoot / "res", ec);
    std::filesystem::copy_file(source, packageRoot / "res" / "fort_pos.plist",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        return ::testing::AssertionFailure() << "cannot copy " << source << ": " << ec.message();
    return ::testing::AssertionSuccess();
}
