// The quote's settings and job inputs: their own sections, defaults where a
// key is missing or invalid, and a write that reads back.
#include "calc/costing/Quote.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

using namespace pel;

TEST(QuoteSettingsRead, EmptyFileGivesTheDefaults)
{
    // An in-memory file with no text, so every value read is the default.
    TSettingsFile ini = TSettingsFile::InMemory();
    const TQuoteSettings q = ReadQuoteSettings(ini);
    EXPECT_TRUE(q.presses.empty());
    EXPECT_EQ(q.liftSheets, 500);
    // The tax rate is held in tenths of a percent: 100 is 10.0 %.
    EXPECT_EQ(q.taxRate, 100);
    EXPECT_EQ(q.taxRounding, TTaxRounding::Down);
    EXPECT_FALSE(QuotesBeyondPaper(q));
    const TQuoteJob job = ReadQuoteJob(ini);
    EXPECT_EQ(job.coloursFront, 4);
    EXPECT_EQ(job.coloursBack, 0);
    EXPECT_EQ(job.twoSided, TTwoSided::Cheaper);
}

// Press1 has an empty name, Press2 is absent, and Press3 has a name with bad numbers, so the test
// covers both skipping and fallback.
TEST(QuoteSettingsRead, PressesWithoutANameAreNotListedAndBadNumbersFallBack)
{
    TSettingsFile ini =
        TSettingsFile::InMemory("[Press1]\r\nname=\r\nwidth=1000\r\n"
                                "[Press3]\r\nname=Yon-sai\r\nwidth=545\r\nheight=x\r\nplate=-5\r\n"
                                "[Quote]\r\nliftSheets=0\r\ntaxRate=8.5\r\ntaxRounding=up\r\n"
                                "lightLimit=55.5\r\n"
                                "[QuoteJob]\r\nfront=9\r\nback=1\r\nspotBack=2\r\ntwoSided=turn\r\n");
    const TQuoteSettings q = ReadQuoteSettings(ini);
    // Only Press3 is listed: a nameless press is dropped, and a missing Press2 does not stop
    // Press3 being read.
    ASSERT_EQ(q.presses.size(), 1u);
    EXPECT_EQ(q.presses[0].name, "Yon-sai");
    EXPECT_EQ(q.presses[0].maxWidth, 545);
    // A height that is not a number and a negative plate price both fall back to 0.
    EXPECT_EQ(q.presses[0].maxHeight, 0);
    EXPECT_EQ(q.presses[0].platePrice, 0);
    // liftSheets=0 falls back to the default 500 rather than being kept.
    EXPECT_EQ(q.liftSheets, 500);
    // 8.5 % is read into tenths: 85; likewise lightLimit 55.5 becomes 555.
    EXPECT_EQ(q.taxRate, 85);
    EXPECT_EQ(q.taxRounding, TTaxRounding::Up);
    EXPECT_EQ(q.lightLimit, 555);
    EXPECT_TRUE(QuotesBeyondPaper(q));
    const TQuoteJob job = ReadQuoteJob(ini);
    EXPECT_EQ(job.coloursFront, 4); // 9 is beyond the eight a side takes
    EXPECT_EQ(job.coloursBack, 1);
    EXPECT_EQ(job.spotBack, 2);
    EXPECT_EQ(job.twoSided, TTwoSided::Turn);
}

TEST(QuoteSettingsWrite, ReadsBackAndLeavesOtherSectionsAlone)
{
    // Every field is given a value unlike its default, so a field that is not written or not read
    // back shows up.
    TQuoteSettings q;
    q.presses = {{"全判機", 1100, 800, 5000, 12000, 2500, 30, 20000},
                 {"菊半機", 660, 520, 2500, 6000, 1200, 20, 9000}};
    q.spotSurcharge = 3000;
    q.cutBase = 1500;
    q.cutPerCut = 20;
    q.liftSheets = 400;
    q.blankCutPer1000 = 800;
    q.lightLimit = 555;
    q.lightSurcharge = 700;
    q.heavyLimit = 1800;
    q.heavySurcharge = 900;
    q.extras[0] = {"データ処理", 5000};
    q.extras[4] = {"梱包・配送", 2000};
    q.taxRate = 80;
    q.taxRounding = TTaxRounding::HalfUp;
    q.shop = "株式会社ペルミナ印刷";
    q.staff = "山田";
    q.validity = "発行日より30日";
    q.payment = "月末締め翌月末払い";
    TQuoteJob job;
    job.coloursFront = 4;
    job.coloursBack = 1;
    job.spotFront = 1;
    job.twoSided = TTwoSided::Sheetwise;
    job.number = "Q-0042";
    job.customer = "○○商事";
    job.title = "会社案内";
    job.delivery = "5月10日";

    // The file already holds a Mitsumori key that neither write touches; it must still read back
    // afterwards.
    TSettingsFile ini = TSettingsFile::InMemory("[Mitsumori]\r\nyobi=50\r\n");
    WriteQuoteSettings(ini, q);
    StoreQuoteJob(ini, job);
    const TQuoteSettings r = ReadQuoteSettings(ini);
    ASSERT_EQ(r.presses.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(r.presses[i].name, q.presses[i].name);
        EXPECT_EQ(r.presses[i].maxWidth, q.presses[i].maxWidth);
        EXPECT_EQ(r.presses[i].maxHeight, q.presses[i].maxHeight);
        EXPECT_EQ(r.presses[i].platePrice, q.presses[i].platePrice);
        EXPECT_EQ(r.presses[i].baseCharge, q.presses[i].baseCharge);
        EXPECT_EQ(r.presses[i].runCharge, q.presses[i].runCharge);
        EXPECT_EQ(r.presses[i].spoilage, q.presses[i].spoilage);
        EXPECT_EQ(r.presses[i].minimumCharge, q.presses[i].minimumCharge);
    }
    EXPECT_EQ(r.spotSurcharge, 3000);
    EXPECT_EQ(r.cutBase, 1500);
    EXPECT_EQ(r.cutPerCut, 20);
    EXPECT_EQ(r.liftSheets, 400);
    EXPECT_EQ(r.blankCutPer1000, 800);
    EXPECT_EQ(r.lightLimit, 555);
    EXPECT_EQ(r.lightSurcharge, 700);
    EXPECT_EQ(r.heavyLimit, 1800);
    EXPECT_EQ(r.heavySurcharge, 900);
    EXPECT_EQ(r.extras[0].text, "データ処理");
    EXPECT_EQ(r.extras[0].yen, 5000);
    EXPECT_EQ(r.extras[4].text, "梱包・配送");
    EXPECT_EQ(r.taxRate, 80);
    EXPECT_EQ(r.taxRounding, TTaxRounding::HalfUp);
    EXPECT_EQ(r.shop, q.shop);
    EXPECT_EQ(r.staff, q.staff);
    EXPECT_EQ(r.validity, q.validity);
    EXPECT_EQ(r.payment, q.payment);
    const TQuoteJob j = ReadQuoteJob(ini);
    EXPECT_EQ(j.coloursFront, 4);
    EXPECT_EQ(j.coloursBack, 1);
    EXPECT_EQ(j.spotFront, 1);
    // spotBack was never set on the job, so it comes back as 0.
    EXPECT_EQ(j.spotBack, 0);
    EXPECT_EQ(j.twoSided, TTwoSided::Sheetwise);
    EXPECT_EQ(j.number, "Q-0042");
    EXPECT_EQ(j.customer, "○○商事");
    EXPECT_EQ(j.title, "会社案内");
    EXPECT_EQ(j.delivery, "5月10日");
    EXPECT_EQ(ini.ReadText("Mitsumori", "yobi", ""), "50");
    // 80 tenths is written as a plain 8, with no decimal part, and the line ends with CRLF.
    EXPECT_NE(ini.Bytes().find("taxRate=8\r\n"), std::string::npos);

    // A shorter list empties the sections it no longer uses.
    q.presses.resize(1);
    // The first write left two press sections; reading back one press shows that the second
    // section no longer lists a press.
    WriteQuoteSettings(ini, q);
    EXPECT_EQ(ReadQuoteSettings(ini).presses.size(), 1u);
}
