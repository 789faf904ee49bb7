// The job preferences every face starts from: one reading of the window's
// keys, one writing.
#include "calc/job/JobPreferences.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

// Holds one settings text and the preferences ReadJobPreferences must make of it; name labels the
// instantiated test and what a failure prints.
struct PreferencesCase {
    const char* name;
    const char* ini;
    TJobPreferences want;
};

// Keys a file leaves out keep their defaults: the empty file reads as two cuts, every series
// ticked and no grain. Each case changes one thing from there. For example, "[Kamime] job=2" reads
// as TJobGrain::Width.
const PreferencesCase kCases[] = {
    {"EmptyFileIsAFirstStart", "", {TTrimChoice::Two, {true, true, true, true}, TJobGrain::None}},
    {"OneCut", "[Radio]\r\n1=1\r\n2=0\r\n", {TTrimChoice::One, {true, true, true, true}, TJobGrain::None}},
    {"NeitherRadio",
     "[Radio]\r\n1=0\r\n2=0\r\n",
     {TTrimChoice::None, {true, true, true, true}, TJobGrain::None}},
    // The window selects 1 and then 2, which releases 1.
    {"BothRadiosGiveTwoCuts",
     "[Radio]\r\n1=1\r\n2=1\r\n",
     {TTrimChoice::Two, {true, true, true, true}, TJobGrain::None}},
    {"OnlyRadioOneStoredKeepsTwoAtItsDefault",
     "[Radio]\r\n1=1\r\n",
     {TTrimChoice::Two, {true, true, true, true}, TJobGrain::None}},
    // Check2 is the window's CheckBox2, which stands for series 3.
    {"CheckKeysTwoAndThreeAreSeriesThreeAndTwo",
     "[Check]\r\n1=1\r\n2=0\r\n3=1\r\n4=0\r\n",
     {TTrimChoice::Two, {true, true, false, false}, TJobGrain::None}},
    {"Grain", "[Kamime]\r\njob=2\r\n", {TTrimChoice::Two, {true, true, true, true}, TJobGrain::Width}},
};

// gtest looks for PrintTo when it prints a parameter, so a failing case is shown by its name
// rather than as raw struct bytes.
void PrintTo(const PreferencesCase& c, std::ostream* os)
{
    *os << c.name;
}

class JobPreferencesRead : public ::testing::TestWithParam<PreferencesCase> {};

TEST_P(JobPreferencesRead, AsTheWindowStarts)
{
    // The settings live only in memory, so no case touches the disk.
    TSettingsFile ini = TSettingsFile::InMemory(GetParam().ini);
    const TJobPreferences got = ReadJobPreferences(ini);
    EXPECT_EQ(got.trim, GetParam().want.trim);
    EXPECT_EQ(got.ticked, GetParam().want.ticked);
    EXPECT_EQ(got.grain, GetParam().want.grain);
}

INSTANTIATE_TEST_SUITE_P(Files, JobPreferencesRead, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JobPreferencesStore, WritesTheWindowsKeysAndReadsBack)
{
    // The ticked pattern true, false, true, false makes the swap between series 2 and 3 and Check
    // keys 3 and 2 visible. Each trim choice, None included, must come back unchanged.
    for (TTrimChoice trim : {TTrimChoice::One, TTrimChoice::Two, TTrimChoice::None}) {
        TSettingsFile ini = TSettingsFile::InMemory();
        const TJobPreferences stored{trim, {true, false, true, false}, TJobGrain::Height};
        StoreJobPreferences(ini, stored);
        // The "?" default turns a missing key into a mismatch rather than a silent pass.
        EXPECT_EQ(ini.ReadText("Check", "2", "?"), "1") << "series 3";
        EXPECT_EQ(ini.ReadText("Check", "3", "?"), "0") << "series 2";
        const TJobPreferences back = ReadJobPreferences(ini);
        EXPECT_EQ(back.trim, trim);
        EXPECT_EQ(back.ticked, stored.ticked);
        EXPECT_EQ(back.grain, TJobGrain::Height);
    }
}

TEST(JobPreferencesStore, NoGrainAddsNoGrainKey)
{
    TSettingsFile ini = TSettingsFile::InMemory();
    StoreJobPreferences(ini, TJobPreferences{});
    // Searching the raw bytes shows that not even an empty Kamime section was written for
    // TJobGrain::None.
    EXPECT_EQ(ini.Bytes().find("Kamime"), std::string::npos) << ini.Bytes();
}

} // namespace
