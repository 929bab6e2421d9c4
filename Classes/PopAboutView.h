#pragma once

#include "PopBase.h"

/// The about window: the game's name, maker, version, telephone and kind, from "about/about.plist".
class PopAboutView : public PopBase {
public:
    static constexpr const char* kTextsFile = "about/about.plist";
    /// The text widgets, each filled with the string of the same key.
    static constexpr const char* kTextKeys[] = {"gameName",  "gameNameText",  "company",  "companyText",
                                                "version",   "versionText",   "telephone", "telephoneText",
                                                "gameType",  "gameTypeText"};

    /// Autoreleased; null when the layout or one of its buttons is missing.
    static PopAboutView* create();

    const char* className() const override { return "PopAboutView"; }
    bool loadRes() override;

protected:
    PopAboutView() = default;
    bool init() override;

private:
    /// A missing or empty file leaves the texts as laid out.
    void fillTexts();
};
