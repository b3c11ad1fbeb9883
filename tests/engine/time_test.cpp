// Clock, entered time, TLE epochs, mean motion and semi-major axis,
// designators and refraction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "astro/astrolib.h"
#include "engine/vorlixcom.h"

namespace {

std::unique_ptr<WinpData> record() { return std::make_unique<WinpData>(); }

// Sets the process time zone for one test and restores it afterwards.
class Zone {
public:
  explicit Zone(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~Zone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  bool had_ = false;
  std::string old_;
};

double clockMjd() { return static_cast<double>(std::time(nullptr)) / 86400.0 + 40587.0; }

}  // namespace

TEST(Clock, DefTimeReadsUtAndTheZone) {
  struct Case {
    const char* tz;
    double seconds;  // UT minus local time
  } cases[] = {{"UTC0", 0.0}, {"EST5", 18000.0}, {"JST-9", -32400.0}, {"IST-5:30", -19800.0}};
  for (const Case& c : cases) {
    Zone z(c.tz);
    auto d = record();
    double before = clockMjd();
    DefTime(d.get());
    double after = clockMjd();
    EXPECT_EQ(GBL_timezone, c.seconds) << c.tz;
    double t = mjd(d->day, d->month, d->year, d->hour + d->minute / 60.0 + d->second / 3600.0);
    EXPECT_GE(t, before - 1e-9);
    EXPECT_LE(t, after + 1e-9);
    EXPECT_GE(d->second, 0);
    EXPECT_LE(d->second, 59);
    int dd, mm, yy;
    DefDate(dd, mm, yy);
    EXPECT_EQ(yy * 10000 + mm * 100 + dd, d->year * 10000 + d->month * 100 + d->day)
        << "unless run across midnight UT";
  }
}

TEST(Clock, RealTimeMjdKeepsTheEnteredTime) {
  auto d = record();
  d->day = 1;
  d->month = 2;
  d->year = 2003;
  d->hour = 4;
  d->minute = 5;
  d->second = 6;
  // The clock read before and after each call brackets the time it gives,
  // however long the machine held the test in between (the clock here counts
  // whole seconds).
  for (double rtoff : {0.0, -2.5}) {
    d->rtoff = rtoff;
    const double before = clockMjd();
    const double t = RT_MJD(d.get());
    const double after = clockMjd() + 1.0 / 86400.0;
    EXPECT_GE(t, before + rtoff / 24.0 - 1e-9) << rtoff;
    EXPECT_LE(t, after + rtoff / 24.0 + 1e-9) << rtoff;
  }
  EXPECT_EQ(d->day, 1);
  EXPECT_EQ(d->month, 2);
  EXPECT_EQ(d->year, 2003);
  EXPECT_EQ(d->hour, 4);
  EXPECT_EQ(d->minute, 5);
  EXPECT_EQ(d->second, 6);
}

TEST(Clock, SetNewMjdTakesTheEnteredLocalTime) {
  auto d = record();
  d->day = 15;
  d->month = 6;
  d->year = 2011;
  d->hour = 12;
  d->tzone = 2.0;
  d->dtflg = 2;
  d->rtflg = 1;
  d->pasact = 1;
  setNewMjd(d.get());
  EXPECT_NEAR(d->curmjd, mjd(15, 6, 2011, 10.0), 1e-10);
  EXPECT_EQ(d->dtflg, 0);
  EXPECT_EQ(d->rtflg, 0);
  EXPECT_EQ(d->pasact, 0);
  EXPECT_DOUBLE_EQ(d->TtUt, DefTdUt(2011));

  // Zone from the operating system.
  Zone z("EST5");
  DefTime(d.get());
  d->tzauto = 1;
  d->hour = 12;
  d->minute = 30;
  d->second = 0;
  d->dtflg = 0;
  d->rtflg = 1;  // a real-time run is not ended by a new time
  setNewMjd(d.get());
  EXPECT_DOUBLE_EQ(d->tzone, -5.0);
  EXPECT_NEAR(d->curmjd, mjd(d->day, d->month, d->year, 17.5), 1e-10);
  EXPECT_EQ(d->rtflg, 1);
}

TEST(Clock, TtMinusUt) {
  auto d = record();
  EXPECT_DOUBLE_EQ(SetTtUt(d.get(), 2009), DefTdUt(2009));
  d->IERSflg = true;
  d->UtcTai = -37;
  EXPECT_DOUBLE_EQ(SetTtUt(d.get(), 2009), 69.184);
}

TEST(Epoch, CnvepchDateAndText) {
  auto d = record();
  char text[EPOCHTEXT_SIZE];
  cnvepch(d.get(), 2011, 32.5, text);
  EXPECT_DOUBLE_EQ(d->epoch[WORKSLOT], mjd(1, 2, 2011, 12.0));
  EXPECT_STREQ(text, " 1-FEB-2011   12: 0: 0");
  cnvepch(d.get(), 2011, 71 + (14 + 3 / 60.0 + 27.2 / 3600.0) / 24.0, text);
  EXPECT_STREQ(text, "12-MAR-2011   14: 3:27");
  cnvepch(d.get(), 2012, 366.25, text);  // leap year, last day
  EXPECT_STREQ(text, "31-DEC-2012    6: 0: 0");
  // Seconds that round to 60 carry into the minute and on into the hour.
  cnvepch(d.get(), 2011, 71 + (14 + 59 / 60.0 + 59.7 / 3600.0) / 24.0, text);
  EXPECT_STREQ(text, "12-MAR-2011   15: 0: 0");
  cnvepch(d.get(), 2011, 71 + (14 + 3 / 60.0 + 59.6 / 3600.0) / 24.0, text);
  EXPECT_STREQ(text, "12-MAR-2011   14: 4: 0");
  // ... and past midnight into the date, across a month and a year end.
  const struct {
    int year;
    double doy;
    const char* text;
  } midnight[] = {
      {2017, 314.99999999, "11-NOV-2017    0: 0: 0"},
      {2017, 31.9999999, " 1-FEB-2017    0: 0: 0"},
      {2017, 365.9999999, " 1-JAN-2018    0: 0: 0"},
      {2016, 366.9999999, " 1-JAN-2017    0: 0: 0"},  // leap year
      {2017, 314.9999940, "10-NOV-2017   23:59:59"},  // 23:59:59.48 stays
  };
  for (const auto& r : midnight) {
    cnvepch(d.get(), r.year, r.doy, text);
    EXPECT_STREQ(text, r.text) << r.year << " " << r.doy;
  }
  cnvepch(d.get(), 2009, 6.5, nullptr);  // the text is optional
  EXPECT_DOUBLE_EQ(d->epoch[WORKSLOT], mjd(6, 1, 2009, 12.0));
}

TEST(Epoch, CnvepchAgreesWithTwoline2rv) {
  // Reference: python3-sgp4 twoline2rv (tests/tools/gen_record_refs.py).
  std::ifstream f(std::string(VORLIX_TEST_DATA) + "/record_epochs.txt");
  ASSERT_TRUE(f.good());
  std::string l;
  int n = 0;
  while (std::getline(f, l)) {
    if (l.empty() || l[0] == '#') continue;
    std::istringstream s(l);
    int year;
    std::string doy;
    double ref;
    s >> year >> doy >> ref;
    auto d = record();
    cnvepch(d.get(), year, Atof(doy.c_str()), nullptr);
    EXPECT_NEAR(d->epoch[WORKSLOT], ref, 1e-8) << l;
    ++n;
  }
  EXPECT_GE(n, 5);
}

TEST(Elements, SemiMajorAxisAndMeanMotion) {
  EXPECT_NEAR(getsax(0, 15.5, 0.0006, 51.6), 6795.373, 1e-3);
  EXPECT_NEAR(getsax(1, 15.5, 0.0006, 51.6), 6794.608, 1e-3);
  EXPECT_NEAR(getn0(getsax(0, 15.5, 0.0006, 51.6), 0.0006, 51.6), 15.5, 2e-5);
  EXPECT_NEAR(getn0(6795.37, 0.0006, 51.6), 15.5000, 5e-5);
  // Two-body values where J2 does nothing (sin^2 i = 2/3).
  double im = std::asin(std::sqrt(2.0 / 3.0)) * 180.0 / M_PI;
  double a2b = std::cbrt(2.9755364003e15 / std::pow(2 * M_PI, 2));  // 1 rev/day
  EXPECT_NEAR(getsax(0, 1.0, 0.1, im), a2b, 1e-6);
  EXPECT_NEAR(getn0(a2b, 0.1, im), 1.0, 1e-12);
}

TEST(Elements, EdgeValuesGiveNumbers) {
  // Mean motion 0 is taken as 0.0001 rev/day.
  EXPECT_DOUBLE_EQ(getsax(0, 0.0, 0.0, 0.0), getsax(0, 0.0001, 0.0, 0.0));
  EXPECT_DOUBLE_EQ(getsax(1, -3.0, 0.0, 0.0), getsax(1, 0.0001, 0.0, 0.0));
  // e >= 1 has no J2 relation: finite, the two-body value.
  double a2b = std::cbrt(2.9755364003e15 / std::pow(2 * M_PI * 15.5, 2));
  for (double e : {1.0, 1.5, -1.0}) {
    for (int mode : {0, 1}) {
      double a = getsax(mode, 15.5, e, 51.6);
      EXPECT_TRUE(std::isfinite(a)) << e;
      EXPECT_NEAR(a, a2b, 1e-9) << e;
    }
    EXPECT_DOUBLE_EQ(getn0(7000.0, e, 51.6), 0.15915494309189535);
  }
  EXPECT_EQ(getn0(0.0, 0.0, 0.0), 1000.0);  // a = 0 taken as 1 km, capped
  EXPECT_GT(getsax(0, 1e9, 0.0, 0.0), 0.0);  // floor 0.001 km
}

TEST(Designator, ShortAndLongForms) {
  auto d = record();
  struct Case {
    const char* sdsn;
    const char* ldsn;
  } cases[] = {{"98067A  ", "1998-067A  "}, {"05001B  ", "2005-001B  "},
               {"56001A  ", "2056-001A  "}, {"57001A  ", "1957-001A  "},
               {"        ", "           "}};
  for (const Case& c : cases) {
    std::memcpy(d->sdsn, c.sdsn, SDSN_SIZE);
    convldsn(d.get(), true);
    EXPECT_STREQ(d->ldsn, c.ldsn) << c.sdsn;
    if (c.sdsn[0] == ' ') continue;
    std::memset(d->sdsn, 'x', SDSN_SIZE);
    convldsn(d.get(), false);
    EXPECT_STREQ(d->sdsn, c.sdsn) << c.ldsn;
  }
  // Short texts: everything from the terminator on reads as blanks.
  std::memset(d->ldsn, 'x', LDSN_SIZE);
  std::strcpy(d->ldsn, "2009-12");
  convldsn(d.get(), false);
  EXPECT_STREQ(d->sdsn, "0912    ");
  std::memset(d->sdsn, 'x', SDSN_SIZE);
  std::strcpy(d->sdsn, "09");
  convldsn(d.get(), true);
  EXPECT_STREQ(d->ldsn, "2009-      ");
}

TEST(Refraction, ElvRefr) {
  auto d = record();
  d->refrc = true;
  EXPECT_NEAR(ElvRefr(d.get(), 0.0) - 0.0, 0.56888, 1e-5);
  EXPECT_NEAR(ElvRefr(d.get(), 10.0) - 10.0, 0.08627, 1e-5);
  EXPECT_NEAR(ElvRefr(d.get(), 45.0) - 45.0, 0.01521154622, 1e-11);
  EXPECT_NEAR(ElvRefr(d.get(), -1.5) + 1.5, 0.84446937 * 0.5, 1e-12);
  for (double h : {85.0, 89.0, -2.0, -5.0}) EXPECT_EQ(ElvRefr(d.get(), h), h);
  d->rlm = 1;
  EXPECT_EQ(ElvRefr(d.get(), 5.0), 5.0);
  d->rlm = 0;
  d->refrc = false;
  EXPECT_EQ(ElvRefr(d.get(), 5.0), 5.0);
}
