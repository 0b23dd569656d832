/*
 * Checks how the settings store becomes a Settings value and how that value is applied to a
 * Session and written back. readSettings(store) turns section/key/value text into a Settings
 * value, falling back to a default for each entry that is missing, unreadable or out of range.
 * applySettings copies it into the session's preferences and laser fields, and currentSettings
 * with settingsEntries produces the entries a store writes. The preference dialog rules are
 * checked here too: radio buttons, spacing boxes and the ratio box. preferencesCommand runs the
 * dialog through the ScriptedPrompt callback, then stores, notifies and recalculates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/base/number_format.h"
#include "core/files/preferences_rules.h"
#include "core/session/session.h"
#include "core/files/settings.h"
#include "support/memory_store.h"
#include "support/scripted_prompt.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Compares field by field so a failed round trip names the setting that differed.
void expectSameSettings(const Settings& a, const Settings& b) {
    EXPECT_EQ(a.elevations, b.elevations);
    EXPECT_EQ(a.rowGrid, b.rowGrid);
    EXPECT_EQ(a.colGrid, b.colGrid);
    EXPECT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(a.yards, b.yards);
    EXPECT_EQ(a.headerLines, b.headerLines);
    EXPECT_EQ(a.mast, b.mast);
    EXPECT_EQ(a.add, b.add);
    EXPECT_EQ(a.com, b.com);
}

// Fills cols x rows cells with readings of 100 + 0.1c - 0.05r², at two decimals; for example cell
// (2, 2) gives 100.2 - 0.2 = "100.00".
void typeStations(Session& s, int cols, int rows) {
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) s.field.Survey.setText(c, r, formatFixed(100.0 + 0.1 * c - 0.05 * r * r, 2));
    // The rescan updates the field's counters from the typed cells; a 3 x 2 grid yields
    // NumStations 6, as a later test checks.
    fieldScan(s.field);
}

// Counts only the notifications that carry the preferences flag, so a test can check that one
// command notified exactly once.
struct CountingListener : SessionListener {
    int preferences = 0;
    void changed(const Changes& c) override { preferences += c.preferences ? 1 : 0; }
};

}  // namespace

TEST(Settings, NoFileGivesTheDefaults) {
    MemoryStore store;
    const Settings s = readSettings(store);
    EXPECT_TRUE(s.elevations);
    EXPECT_EQ(s.rowGrid, "100");
    EXPECT_EQ(s.colGrid, "100");
    EXPECT_EQ(s.ratio, "1.25");
    EXPECT_TRUE(s.yards);
    EXPECT_EQ(s.headerLines[0], "Tarnwick");
    EXPECT_EQ(s.headerLines[1], "Landgrading Design Software");
    EXPECT_EQ(s.headerLines[3], "");
    EXPECT_EQ(s.mast, 1);
    EXPECT_EQ(s.add, "0");
    // The empty store must give the same values as a default-constructed Settings, and the session
    // must then show them as preferences.
    EXPECT_EQ(s.com, 1);  // the second port of the list

    ScriptedPrompt prompt;
    Session session(prompt);
    applySettings(session, s);
    const Preferences& p = session.field.prefs;
    // Elevations on means rod readings off: the stored flag is the inverse of RodReadings.
    EXPECT_FALSE(p.RodReadings);
    // Divisor is 27.0 when working in feet and 1.0 in meters, as every case below also checks.
    EXPECT_EQ(p.Divisor(), 27.0);
    EXPECT_EQ(p.stationSizeLabel(), "100x100");
    EXPECT_EQ(p.defaultRatioText, "1.25");
    EXPECT_EQ(session.laserModel, 1);
    EXPECT_EQ(session.serialPortIndex, 1);
}

// Settings files as they may be found, and what the program starts with.
TEST(Settings, StoredValuesBecomeThePreferences) {
    // stored maps a (section, key) pair to the raw text the store would return for it.
    struct Case {
        const char* name;
        std::map<std::pair<std::string, std::string>, std::string> stored;
        bool rodReadings;
        bool feet;
        const char* stationSize;
        int laserModel;
    };
    // A stored Boolean must be a whole integer, optionally padded by blanks, where 0 is false and
    // any other value is true. Anything else, such as "no", "" or "0.0", leaves the default. A
    // spacing is taken only in the range 1 to 10000. Laser model 7 or "two" falls back to model 1,
    // and model 0 is accepted.
    const Case cases[] = {
        {"meters keep the stored spacings",
         {{{"Options", "Yards"}, "0"}, {{"Options", "RowGrid"}, "25"}, {{"Options", "ColGrid"}, "20"}},
         false,
         false,
         "25x20",
         1},
        {"rod readings with a row spacing of 25",
         {{{"Options", "elevations"}, "0"}, {{"Options", "RowGrid"}, "25"}},
         true,
         true,
         "25x100",
         1},
        {"any other integer is true",
         {{{"Options", "elevations"}, "-3"}, {{"Options", "Yards"}, " 2 "}},
         false,
         true,
         "100x100",
         1},
        {"unreadable Booleans take the defaults",
         {{{"Options", "elevations"}, "no"}, {{"Options", "Yards"}, ""}},
         false,
         true,
         "100x100",
         1},
        {"a fractional Boolean is unreadable", {{{"Options", "Yards"}, "0.0"}}, false, true, "100x100", 1},
        {"a known laser model", {{{"serial", "Mast"}, "0"}}, false, true, "100x100", 0},
        {"an unknown laser model keeps the default", {{{"serial", "Mast"}, "7"}}, false, true, "100x100", 1},
        {"an unreadable laser model keeps the default", {{{"serial", "Mast"}, "two"}}, false, true, "100x100", 1},
        {"spacings of 0 and beyond 10,000 take the default",
         {{{"Options", "RowGrid"}, "0"}, {{"Options", "ColGrid"}, "10001"}},
         false,
         true,
         "100x100",
         1},
        {"a spacing at the 32-bit limit takes the default",
         {{{"Options", "RowGrid"}, "2147483647"}, {{"Options", "ColGrid"}, "10000"}},
         false,
         true,
         "100x10000",
         1},
    };
    // Each case gets a fresh store and session, so no value carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        store.values = c.stored;
        ScriptedPrompt prompt;
        Session session(prompt);
        applySettings(session, readSettings(store));
        const Preferences& p = session.field.prefs;
        EXPECT_EQ(p.RodReadings, c.rodReadings);
        EXPECT_EQ(p.feet, c.feet);
        // Divisor follows the unit flag alone, whatever the spacings are.
        EXPECT_EQ(p.Divisor(), c.feet ? 27.0 : 1.0);
        EXPECT_EQ(p.stationSizeLabel(), c.stationSize);
        EXPECT_EQ(session.laserModel, c.laserModel);
    }
}

// Ratio, ADD TO and Com each have their own range; one rejected value does not disturb the others.
TEST(Settings, ValuesOutOfRangeTakeTheirDefaults) {
    MemoryStore store;
    // Ratio 1e308, a non-finite ADD TO and a negative Com are all refused.
    store.values = {{{"Options", "Ratio"}, "1e308"}, {{"serial", "add"}, "inf"}, {{"serial", "Com"}, "-4"}};
    Settings s = readSettings(store);
    EXPECT_EQ(s.ratio, "1.25");
    EXPECT_EQ(s.add, "0");
    EXPECT_EQ(s.com, 1);
    // A negative ratio is refused while a negative ADD TO is kept, so the two values are checked
    // by different rules.
    store.values = {{{"Options", "Ratio"}, "-1"}, {{"serial", "add"}, "-0.35"}, {{"serial", "Com"}, "7"}};
    s = readSettings(store);
    EXPECT_EQ(s.ratio, "1.25");
    EXPECT_EQ(s.add, "-0.35");
    EXPECT_EQ(s.com, 7);  // beyond the port list it selects no port; the list decides
}

// Entries come out as five Options keys, four Header lines, then three serial keys, in this fixed
// order.
TEST(Settings, EntriesAreWrittenInSectionOrderWithBooleansAsDigits) {
    Settings s;
    s.elevations = false;
    s.rowGrid = "50";
    s.colGrid = "25";
    s.ratio = "1.40";
    s.yards = false;
    // A header line with a comma and an ampersand must be written verbatim, and empty lines are
    // still written.
    s.headerLines = {"Smith, Sons & Co.", "Line two", "", ""};
    s.mast = 2;
    s.add = "-0.35";
    s.com = 0;
    const std::vector<std::tuple<std::string, std::string, std::string>> expected{
        {"Options", "elevations", "0"},  {"Options", "RowGrid", "50"}, {"Options", "ColGrid", "25"},
        {"Options", "Ratio", "1.40"},    {"Options", "Yards", "0"},    {"Header", "Line1", "Smith, Sons & Co."},
        {"Header", "Line2", "Line two"}, {"Header", "Line3", ""},      {"Header", "Line4", ""},
        {"serial", "Mast", "2"},         {"serial", "add", "-0.35"},   {"serial", "Com", "0"},
    };
    std::vector<std::tuple<std::string, std::string, std::string>> written;
    for (const auto& e : settingsEntries(s)) written.emplace_back(e.section, e.key, e.value);
    EXPECT_EQ(written, expected);
    // Indices 0 and 4 are elevations and Yards, which a default Settings writes as "1".
    const auto defaults = settingsEntries(Settings{});
    EXPECT_EQ(defaults[0].value, "1");
    EXPECT_EQ(defaults[4].value, "1");

    // Writing the entries and reading them back must reproduce every compared field.
    MemoryStore store;
    ASSERT_TRUE(store.write(settingsEntries(s)));
    expectSameSettings(readSettings(store), s);
}

TEST(Settings, SessionRoundTripLeavesTheSurveyAlone) {
    ScriptedPrompt prompt;
    Session from(prompt);
    // The aggregate order is RodReadings, feet, row spacing, column spacing, ratio text; so stored
    // elevations and yards both come out false.
    from.field.prefs = Preferences{true, false, "30", "20", "1.10"};
    from.headerLines = {"A", "B", "C", "D"};
    from.laserModel = 0;
    from.laserAddTo = "2.5";
    from.serialPortIndex = 3;
    const Settings s = currentSettings(from);
    EXPECT_FALSE(s.elevations);
    EXPECT_FALSE(s.yards);

    // The target session has typed stations, a design ratio and a saved flag that applySettings
    // must not touch.
    Session to(prompt);
    typeStations(to, 3, 2);
    to.field.DesignRecords[0].CutFillRatio = 1.6;
    to.FieldSaved = true;
    const std::string reading = to.field.Survey.text(2, 2);
    applySettings(to, s);
    const Preferences& p = to.field.prefs;
    EXPECT_TRUE(p.RodReadings);
    EXPECT_FALSE(p.feet);
    EXPECT_EQ(p.stationSizeLabel(), "30x20");
    EXPECT_EQ(p.defaultRatioText, "1.10");
    EXPECT_EQ(to.headerLines, from.headerLines);
    EXPECT_EQ(to.laserModel, 0);
    EXPECT_EQ(to.laserAddTo, "2.5");
    EXPECT_EQ(to.serialPortIndex, 3);
    // The readings, counters and design of the open field are untouched.
    EXPECT_EQ(to.field.Survey.text(2, 2), reading);
    EXPECT_EQ(to.field.NumStations, 6);
    EXPECT_EQ(to.field.DesignRecords[0].CutFillRatio, 1.6);
    EXPECT_TRUE(to.FieldSaved);
}

TEST(PreferencesRules, RadioButtonsResetTheSpacingsToTheUnitDefault) {
    struct Case {
        bool rodReadings;
        bool feet;
        const char* spacing;
        double divisor;
    };
    for (const Case& c : {Case{false, false, "30", 1.0}, Case{true, false, "30", 1.0}, Case{false, true, "100", 27.0},
                          Case{true, true, "100", 27.0}}) {
        SCOPED_TRACE(std::string(c.feet ? "feet" : "meters") + (c.rodReadings ? ", rod readings" : ", elevations"));
        // Start each case with the opposite radio state and non-default spacings, so the click
        // must visibly change everything.
        Preferences p{!c.rodReadings, !c.feet, "25", "20", "1.25"};
        preferencesRadioClicked(p, c.rodReadings, c.feet);
        // Both spacings reset to "30" in meters and "100" in feet, whatever the rod-reading
        // choice.
        EXPECT_EQ(p.rowSpacingText, c.spacing);
        EXPECT_EQ(p.colSpacingText, c.spacing);
        EXPECT_EQ(p.Divisor(), c.divisor);
        EXPECT_EQ(p.RodReadings, c.rodReadings);
        EXPECT_EQ(unitCaptions(p.feet).length, c.feet ? "feet" : "meters");
    }
}

TEST(PreferencesRules, RowChoiceSetsBothColumnChoiceOnlyItself) {
    // Choosing from the row list also sets the column, so 50 gives 50x50 until the column is
    // chosen on its own.
    Preferences p;
    rowSpacingChosen(p, "50");
    EXPECT_EQ(p.colSpacingText, "50");
    colSpacingChosen(p, "25");
    EXPECT_EQ(p.stationSizeLabel(), "50x25");
    // Typing changes only the box typed in.
    rowSpacingTyped(p, "40");
    EXPECT_EQ(p.stationSizeLabel(), "40x25");
    colSpacingTyped(p, "15");
    EXPECT_EQ(p.stationSizeLabel(), "40x15");
    // What is not a spacing is not taken: the spacing stays as it was.
    for (const char* text : {"", "0", "10001", "12.5", "x"}) {
        rowSpacingTyped(p, text);
        colSpacingTyped(p, text);
        EXPECT_EQ(p.stationSizeLabel(), "40x15") << '"' << text << '"';
    }
}

TEST(PreferencesRules, SpacingBoxTakesWholeNumbersFromOneToTenThousand) {
    // Empty text is allowed while typing. Otherwise only whole numbers 1 to 10000 pass, with no
    // leading zero, sign, point or blank.
    const std::pair<const char*, bool> typed[] = {
        {"", true},       {"1", true},      {"10000", true}, {"9999", true}, {"0", false},  {"05", false},
        {"10001", false}, {"99999", false}, {"-5", false},   {"1.5", false}, {" 5", false}, {"123456", false},
    };
    for (const auto& [text, allowed] : typed) EXPECT_EQ(spacingTextAllowed(text), allowed) << '"' << text << '"';
    // A spacing of 0 reaching a design anyway is reported, never divided by.
    Preferences p;
    p.rowSpacingText = "0";
    try {
        (void)p.stationArea();
        ADD_FAILURE() << "a spacing of 0 was taken";
    } catch (const SpacingError& e) {
        EXPECT_STREQ(e.what(), "The distance between rows \"0\" is not between 1 and 10000.");
    }
}

TEST(PreferencesRules, DefaultRatioBox) {
    // The accepted texts have digits and at most one point with at most two decimals, and no sign,
    // comma, exponent or blank. "1234.56" and "1234567" pass, but "12345.67" does not.
    const std::pair<const char*, bool> typed[] = {
        {"", true},        {".", true},         {"1.", true},     {"1.25", true}, {"1234.56", true},
        {"1234567", true}, {"12345.67", false}, {"1.255", false}, {"-1", false},  {"1,25", false},
        {"1.2.", false},   {"1e2", false},      {" 1", false},
    };
    for (const auto& [text, allowed] : typed) EXPECT_EQ(ratioTextAllowed(text), allowed) << '"' << text << '"';

    const std::pair<const char*, const char*> finished[] = {
        {"1.5", "1.50"}, {"2", "2.00"}, {".5", "0.50"}, {"1.", "1.00"}, {"", "0.00"}, {"1234567", "1234567"},
    };
    // Typing keeps the text as typed; finishing rewrites it with two decimals ("1.5" to "1.50", ""
    // to "0.00"), but "1234567" is left as it is.
    for (const auto& [text, shown] : finished) {
        Preferences p;
        defaultRatioTyped(p, text);
        EXPECT_EQ(p.defaultRatioText, text);
        defaultRatioFinished(p);
        EXPECT_EQ(p.defaultRatioText, shown) << '"' << text << '"';
    }
}

TEST(PreferencesCommand, TakesTheDialogsChangesEverywhere) {
    ScriptedPrompt prompt;
    // The callback stands in for the user editing the dialog's Preferences copy before it is
    // accepted.
    prompt.onPreferences = [](Preferences& p) {
        rowSpacingChosen(p, "50");
        colSpacingChosen(p, "25");
        defaultRatioTyped(p, "1.4");
        defaultRatioFinished(p);
    };
    Session s(prompt);
    CountingListener listener;
    s.addListener(&listener);
    typeStations(s, 5, 1);
    s.FieldSaved = true;
    MemoryStore store;
    // A header line set in the session must reach the store too, so the command writes all
    // settings, not just the dialog's.
    s.headerLines[3] = "Fourth line";
    s.preferencesCommand(&store);

    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.stored("Options", "RowGrid"), "50");
    EXPECT_EQ(store.stored("Options", "ColGrid"), "25");
    EXPECT_EQ(store.stored("Options", "Ratio"), "1.40");
    EXPECT_EQ(store.stored("Header", "Line4"), "Fourth line");
    EXPECT_EQ(s.field.prefs.stationSizeLabel(), "50x25");
    EXPECT_EQ(listener.preferences, 1);
    // Changed preferences mark the open field as unsaved.
    EXPECT_FALSE(s.FieldSaved);
    // Five stations: recalculated with the new spacing, 5 x 50 x 25 square feet.
    EXPECT_EQ(s.info.Numsta, "5");
    // 43560 square feet to the acre: 5 x 50 x 25 = 6250 square feet, shown to two decimals.
    EXPECT_EQ(s.info.NumAcr, formatFixed(5 * 50.0 * 25.0 / 43560.0, 2));
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(PreferencesCommand, CopiesTheDefaultRatioAndRecalculatesAboveFourStations) {
    // 0 and 4 stations sit at or below the recalculation threshold, and 5 is the first count above
    // it.
    for (int stations : {0, 4, 5}) {
        SCOPED_TRACE(stations);
        ScriptedPrompt prompt;
        prompt.onPreferences = [](Preferences& p) { p.defaultRatioText = "1.10"; };
        Session s(prompt);
        // With 0 stations the row count is also 0, so nothing is typed.
        typeStations(s, stations, stations > 0 ? 1 : 0);
        s.panel.ratio = "0.00";
        // With a null store nothing is written, and no error message may result.
        s.preferencesCommand(nullptr);
        if (stations > 4) {
            // The recalculation shows record 0, which took the new default ratio.
            EXPECT_EQ(s.field.DesignRecords[0].CutFillRatio, 1.10);
            EXPECT_EQ(s.panel.ratio, "1.10");
            EXPECT_EQ(s.info.Numsta, "5");
        } else {
            // The panel shows the new default ratio even without recalculation, but design record
            // 0 keeps 0.0 and the station count stays blank.
            EXPECT_EQ(s.panel.ratio, "1.10");
            EXPECT_EQ(s.info.Numsta, "");
            EXPECT_EQ(s.field.DesignRecords[0].CutFillRatio, 0.0);
        }
        EXPECT_TRUE(prompt.messages.empty());
    }
}

TEST(PreferencesCommand, FailedWriteIsReported) {
    ScriptedPrompt prompt;
    // The dialog switches to meters, so a later write must store Yards as "0".
    prompt.onPreferences = [](Preferences& p) { preferencesRadioClicked(p, false, false); };
    Session s(prompt);
    MemoryStore store;
    store.failWrites = true;
    s.preferencesCommand(&store);
    // The write failure is reported once through the prompt, and the command still completes.
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"error: Error updating INI file."});
    // The preferences are in force all the same.
    EXPECT_FALSE(s.field.prefs.feet);
    // Ratio stays at the default "1.25" because the dialog left the ratio text alone.
    EXPECT_EQ(s.panel.ratio, "1.25");

    prompt.messages.clear();
    // writeSettingsTo reports the failure itself and returns false, and it succeeds once the store
    // accepts writes.
    EXPECT_FALSE(s.writeSettingsTo(store));
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"error: Error updating INI file."});
    store.failWrites = false;
    prompt.messages.clear();
    EXPECT_TRUE(s.writeSettingsTo(store));
    EXPECT_EQ(store.stored("Options", "Yards"), "0");
    EXPECT_TRUE(prompt.messages.empty());
}
