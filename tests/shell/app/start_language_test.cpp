/*
 * Checks how the language setting and the system locale together choose the start language and its
 * skin, and which skin a bare language number gets.
 */
#include <gtest/gtest.h>

#include "shell/app/start_language.h"

TEST(StartLanguage, SystemLocaleDecidesAndTheSettingsFileOnlyOnOtherSystems) {
    struct Case {
        const wchar_t* setting;
        int locale;
        int uiLanguage;
        const wchar_t* skin;
    };
    // Locale 2052 gives 1 even against a Japanese setting, while 1031 leaves the choice to the
    // setting, whose case does not matter.
    const Case cases[] = {
        {L"english", 1031, 2, L"PlumeSkin+icon_en.zip"},
        {L"JAPANESE", 1031, 3, L"PlumeSkin+icon_jp.zip"},
        {L"Japanese", 2052, 1, L"PlumeSkin+icon_cn.zip"},
        {L"NO", 1041, 3, L"PlumeSkin+icon_jp.zip"},
        {L"NO", 1031, 0, L""},
        {L"French", 1031, 0, L""},
    };
    for (const Case& c : cases) {
        StartLanguage chosen = ChooseStartLanguage(c.setting, c.locale);
        EXPECT_EQ(chosen.uiLanguage, c.uiLanguage) << c.locale;
        EXPECT_EQ(chosen.skinZip, c.skin) << c.locale;
    }
}

TEST(StartLanguage, NoLanguageStillHasASkinToShow) {
    // Language 0 gets the English skin here, whereas ChooseStartLanguage pairs it with an empty
    // name.
    EXPECT_EQ(SkinZipOfLanguage(0), L"PlumeSkin+icon_en.zip");
    EXPECT_EQ(SkinZipOfLanguage(1), L"PlumeSkin+icon_cn.zip");
}
