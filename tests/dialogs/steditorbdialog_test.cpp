// Orbit element editor: filling and reading, the recomputation of the coupled
// fields, and the Edit Time, GEO, State Vec. and Adjust actions with outside
// references (erfa, skyfield, python3-sgp4).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cmath>

#include "astro/astrolib.h"
#include "dialogs/stepoch.h"
#include "dialogs/stadjdialog.h"
#include "dialogs/stdeltadialog.h"
#include "dialogs/steditorbdialog.h"
#include "dialogs/stlaunchdialog.h"
#include "dialogs/ststatedialog.h"
#include "engine/sgp4slot.h"
#include "engine/tle.h"
#include "gui/recordparams.h"
#include "support/dialogrefusal.h"
#include "support/orbitslots.h"

namespace {

QString Text(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(name)->text(); }
void Type(QDialog& d, const char* name, const QString& t) {
  d.findChild<QLineEdit*>(name)->setText(t);
}
double Num(QDialog& d, const char* name) {
  double v = 0;
  readNum(d.findChild<QLineEdit*>(name), v);
  return v;
}
QCheckBox* Box(QDialog& d, const char* name) { return d.findChild<QCheckBox*>(name); }

// The editor filled from slot i, as the view fills it (lcflg 1: for a
// launch).
void Fill(StEditOrbDialog& dlg, int i, int lcflg = 0) {
  Keep<int> locked(indata->lcflg, lcflg);
  dlg.setParams(editOrbFromRecord(*indata, i));
}

EditOrbParams Get(StEditOrbDialog& dlg) { return dlg.params(); }

// The head of the form: name, number, flags and epoch.
EditOrbParams Head(const QString& name, int norad, int aflg, double mjdep, int lcflg) {
  EditOrbParams p;
  p.name = name;
  p.norad = norad;
  p.aflg = aflg;
  p.mjdep = mjdep;
  p.lcflg = lcflg;
  return p;
}

double AngDiff(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

// A Kepler slot 0 with the given elements; epoch 2009 January 6, 12:36 UT.
void KeplerSlot(double a, double e, double i, double n0 = 0.0) {
  OrbitRecord();
  WinpData* d = indata;
  d->satnr = 1;
  d->epoch[0] = 54837.525;
  d->a[0] = a;
  d->ecc[0] = e;
  d->inc[0] = i;
  d->ra[0] = 54.435;
  d->aper[0] = 165.8125;
  d->m0[0] = 336.827;
  d->mnmot[0] = n0 != 0.0 ? n0 : (e < 1.0 ? getn0(a, e, i) : (1.0 - e) * a);
}

}  // namespace

class StEditOrbDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void filledFields();
  void untouchedGivesBackTheValues();
  void recomputation_data();
  void recomputation();
  void meanMotionBentIntoRange_data();
  void meanMotionBentIntoRange();
  void newAcceptsWithTheFlag();
  void refusedInput_data();
  void refusedInput();
  void orbitRefusedOnOk_data();
  void orbitRefusedOnOk();
  void refreshAndStateVecChecked_data();
  void refreshAndStateVecChecked();
  void emptyNewSatelliteRefused();
  void eccentricityRetypedKeyByKey();
  void geo_data();
  void geo();
  void editTime_data();
  void editTime();
  void stateVectorUntouched();
  void stateVectorTyped_data();
  void stateVectorTyped();
  void stateVectorHyperbola();
  void stateVectorWithoutPosition_data();
  void stateVectorWithoutPosition();
  void stateVectorSgp4Fit_data();
  void stateVectorSgp4Fit();
  void stateVectorSgp4RoundTrip();
  void meanMotionAxisRetyped_data();
  void meanMotionAxisRetyped();
  void okAcceptsWhatItStored_data();
  void okAcceptsWhatItStored();
  void adjustStoresAtOnce();
  void captionsFit();
};

void StEditOrbDialogTest::initTestCase() { QApplication::setFont(QFont("helvetica", 10)); }

void StEditOrbDialogTest::filledFields() {
  StEditOrbDialog dlg;
  EditOrbParams p = Head("X", 1, 1, 51544.5, 0);
  p.a = -14000.0;
  p.ra = 10.0;
  p.aper = 20.0;
  p.inc = 30.0;
  p.ecc = 1.2;
  p.n0 = 2800.0;
  p.dsn = "2000-001A";
  dlg.setParams(p);
  QCOMPARE(Text(dlg, "yearEdit"), QString("2000"));
  QCOMPARE(Text(dlg, "dayEdit"), QString("  1.5000000000"));
  QCOMPARE(Text(dlg, "eccEdit"), QString("  1.2000000"));
  QCOMPARE(Text(dlg, "n0Edit"), QString("   2800.0000"));
  QCOMPARE(Text(dlg, "periEdit"), QString("0.0"));
  QCOMPARE(Text(dlg, "apoEdit"), QString("0.0"));
  QVERIFY(!Box(dlg, "spg4Box")->isChecked());
  QVERIFY(!Box(dlg, "perapBox")->isChecked());
  for (const char* f : {"ndotEdit", "adotEdit", "n2dotEdit", "bstarEdit"})
    QVERIFY2(!dlg.findChild<QLineEdit*>(f)->isEnabled(), f);
  // A launch locks the epoch and the angles the launch sets.
  StEditOrbDialog launch;
  launch.setParams(Head("X", 1, 0, 51544.5, 1));
  for (const char* f : {"yearEdit", "dayEdit", "raEdit", "aperEdit", "m0Edit"})
    QVERIFY2(!launch.findChild<QLineEdit*>(f)->isEnabled(), f);
  QVERIFY(launch.findChild<QLineEdit*>("incEdit")->isEnabled());
}

// OK on an untouched form: every value and the epoch exactly as given, also
// in perigee/apogee mode and for an SGP4 set.
void StEditOrbDialogTest::untouchedGivesBackTheValues() {
  for (int paflg : {0, 1}) {
    OrbitRecord();
    QVERIFY(LoadSat("ISS", 0));
    indata->paflg = paflg;
    const WinpData* d = indata;
    StEditOrbDialog dlg;
    Fill(dlg, 0);
    QCOMPARE(refusalOf(dlg), QString());
    const EditOrbParams e = Get(dlg);
    QCOMPARE(EpochMjd(e.year, e.day), d->epoch[0]);
    QCOMPARE(e.paflg, paflg);
    QCOMPARE(e.aflg, 1);
    QCOMPARE(e.a, d->a[0]);
    QCOMPARE(e.ra, d->ra[0]);
    QCOMPARE(e.aper, d->aper[0]);
    QCOMPARE(e.inc, d->inc[0]);
    QCOMPARE(e.ecc, d->ecc[0]);
    QCOMPARE(e.m0, d->m0[0]);
    QCOMPARE(e.n0, d->mnmot[0]);
    QCOMPARE(e.ndot, d->ndot[0]);
    QCOMPARE(e.adot, d->adot[0]);
    QCOMPARE(e.bstar, d->bstar[0]);
  }
}

// The coupled fields after typing and Refresh. The expected numbers come
// from the plain formulas: a = (hp + ha) / 2 + 6378.14, e = (ha - hp) / 2a,
// a = q / (1 - e); the GEO semi-major axis 42166.2589 km of n = 1.00270065.
void StEditOrbDialogTest::recomputation_data() {
  QTest::addColumn<double>("a0");
  QTest::addColumn<double>("e0");
  QTest::addColumn<bool>("perap");
  QTest::addColumn<QStringList>("typed");  // field, text, field, text, ...
  QTest::addColumn<QStringList>("expect");  // field, text, ...
  QTest::newRow("perigee 400 apogee 800")
      << 7000.0 << 0.001 << true << QStringList{"periEdit", "400", "apoEdit", "800"}
      << QStringList{"aEdit", "   6978.1400", "eccEdit", "0.0286609"};
  QTest::newRow("heights swapped")
      << 7000.0 << 0.001 << true << QStringList{"periEdit", "800", "apoEdit", "400"}
      << QStringList{"aEdit", "   6978.1400", "eccEdit", "0.0286609"};
  QTest::newRow("e 1.5, q 7000")
      << 7000.0 << 0.001 << false << QStringList{"eccEdit", "1.5", "n0Edit", "7000"}
      << QStringList{"aEdit", " -14000.0000", "periEdit", "      0.0000", "apoEdit",
                     "      0.0000"};
  QTest::newRow("e exactly 1")
      << 7000.0 << 0.001 << false << QStringList{"eccEdit", "1", "n0Edit", "7000"}
      << QStringList{"aEdit", "      0.0000", "n0Edit", "   7000.0000"};
  QTest::newRow("mean motion of GEO")
      << 7000.0 << 0.0 << false
      << QStringList{"incEdit", "0.001", "n0Edit", "1.00270065"}
      << QStringList{"aEdit", "  42166.2589", "periEdit", "  35788.1189"};
  QTest::newRow("semi-major axis of GEO")
      << 7000.0 << 0.0 << false << QStringList{"incEdit", "0.001", "aEdit", "42166.2589"}
      << QStringList{"n0Edit", "  1.00270065"};
  // A mean motion typed before a new inclination is the one used.
  QTest::newRow("mean motion, then inclination")
      << 7000.0 << 0.001 << false << QStringList{"n0Edit", "15", "incEdit", "60"}
      << QStringList{"n0Edit", " 15.00000000"};
  // A negative a filled in for a closed orbit: a comes from the mean motion.
  QTest::newRow("negative a derives a from n")
      << -5.0 << 0.001 << false << QStringList() << QStringList();
  QTest::newRow("adot 0 gives ndot 0")
      << 7000.0 << 0.001 << false << QStringList{"ndotEdit", "0.001", "adotEdit", "0"}
      << QStringList{"ndotEdit", "  0.00000000", "adotEdit", "   0.0000"};
}

void StEditOrbDialogTest::recomputation() {
  QFETCH(double, a0);
  QFETCH(double, e0);
  QFETCH(bool, perap);
  QFETCH(QStringList, typed);
  QFETCH(QStringList, expect);
  KeplerSlot(a0, e0, 51.6, a0 < 0.0 ? 15.0 : 0.0);
  indata->paflg = perap;
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  for (int k = 0; k + 1 < typed.size(); k += 2) Type(dlg, qPrintable(typed[k]), typed[k + 1]);
  dlg.findChild<QPushButton*>("refreshButton")->click();
  if (QString(QTest::currentDataTag()) == "negative a derives a from n") {
    QCOMPARE(Num(dlg, "aEdit"), getsax(0, 15.0, e0, 51.6));
    return;
  }
  for (int k = 0; k + 1 < expect.size(); k += 2)
    QCOMPARE(Text(dlg, qPrintable(expect[k])), expect[k + 1]);
  if (QString(QTest::currentDataTag()) == "mean motion, then inclination")
    QCOMPARE(Num(dlg, "aEdit"), getsax(0, 15.0, e0, 60.0));
}

// The mean motion returned stays within 0.001..100 rev/day, and the
// semi-major axis returned is the one of that mean motion.
void StEditOrbDialogTest::meanMotionBentIntoRange_data() {
  QTest::addColumn<QString>("n0");
  QTest::addColumn<double>("back");
  QTest::newRow("150 rev/day") << "150" << 100.0;
  QTest::newRow("plain") << "14.5" << 14.5;
  QTest::newRow("slow") << "0.0002" << 0.001;
}

void StEditOrbDialogTest::meanMotionBentIntoRange() {
  QFETCH(QString, n0);
  QFETCH(double, back);
  KeplerSlot(7000.0, 0.01, 51.6);
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  Type(dlg, "n0Edit", n0);
  const EditOrbParams e = Get(dlg);
  QCOMPARE(e.n0, back);
  // (getn0 inverts getsax to first order in J2: a per mille for the lowest orbits)
  QVERIFY(std::fabs(getn0(e.a, e.ecc, e.inc) - e.n0) < 1e-2 * e.n0);
}

void StEditOrbDialogTest::newAcceptsWithTheFlag() {
  KeplerSlot(7000.0, 0.01, 51.6);
  ScriptedPrompter p;
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  dlg.findChild<QPushButton*>("nwsButton")->click();
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
  QVERIFY(Get(dlg).nwsflg);
  // Refused by a check: the dialog stays open and New is forgotten.
  StEditOrbDialog bad;
  Fill(bad, 0);
  Type(bad, "incEdit", "nan");
  bad.setResult(QDialog::Rejected);
  bad.findChild<QPushButton*>("nwsButton")->click();
  QCOMPARE(bad.result(), int(QDialog::Rejected));
  QVERIFY(!Get(bad).nwsflg);
}

void StEditOrbDialogTest::refusedInput_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::newRow("year with a fraction") << "yearEdit" << "2024.5";
  QTest::newRow("inclination nan") << "incEdit" << "nan";
  QTest::newRow("inclination 200") << "incEdit" << "200";
  QTest::newRow("eccentricity negative") << "eccEdit" << "-0.1";
  QTest::newRow("mean motion inf") << "n0Edit" << "inf";
  QTest::newRow("node 1e999") << "raEdit" << "1e999";
  QTest::newRow("NORAD number 1.5") << "noradEdit" << "1.5";
}

void StEditOrbDialogTest::refusedInput() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  KeplerSlot(7000.0, 0.01, 51.6);
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  Type(dlg, qPrintable(field), text);
  QVERIFY(!refusalOf(dlg).isEmpty());
}

// Values whose orbit OK would store bent into another one are refused,
// naming the field, and the form keeps what was typed.
void StEditOrbDialogTest::orbitRefusedOnOk_data() {
  QTest::addColumn<bool>("perap");
  QTest::addColumn<QStringList>("typed");  // field, text, ...
  QTest::addColumn<QString>("refusal");
  const QString above0 = "Semimajor Axis must be above 0 km for an eccentricity below 1";
  QTest::newRow("a 0") << false << QStringList{"aEdit", "0"} << above0;
  QTest::newRow("a negative") << false << QStringList{"aEdit", "-7000"} << above0;
  QTest::newRow("a 1e8") << false << QStringList{"aEdit", "1e8"}
                         << "Semimajor Axis must lie between ";
  QTest::newRow("a 1000") << false << QStringList{"aEdit", "1000"}
                          << "Semimajor Axis must lie between ";
  QTest::newRow("mean motion 150") << false << QStringList{"n0Edit", "150"}
                                   << "Mean Motion must lie between 0.001 and 100 rev/day.";
  QTest::newRow("mean motion 0.0005") << false << QStringList{"n0Edit", "0.0005"}
                                      << "Mean Motion must lie between 0.001 and 100 rev/day.";
  // Heights are told in their own terms, with bounds that hold for any
  // pair: the mean motion's range, or the surface they count from (axis
  // bounds worked out near e = 1 named no range at all).
  QTest::newRow("heights of 1e7 km")
      << true << QStringList{"periEdit", "1e7", "apoEdit", "1e7"}
      << "Perigee Height and Apogee Height give a mean motion of 0.000274276"
         " rev/day; it must lie between 0.001 and 100 rev/day.";
  QTest::newRow("perigee 18, apogee -1e8")
      << true << QStringList{"periEdit", "18", "apoEdit", "-100000000"}
      << "Apogee Height -100000000.0 km lies below the Earth's surface: heights count from the "
         "surface.";
  QTest::newRow("e 0.9999999, a 1e8")
      << false << QStringList{"eccEdit", "0.9999999", "aEdit", "1e8"}
      << "Semimajor Axis 100000000.0 km gives no mean motion at this eccentricity; the mean "
         "motion must lie between 0.001 and 100 rev/day.";
  QTest::newRow("perigee -2e7, apogee -1e7")
      << true << QStringList{"periEdit", "-2e7", "apoEdit", "-1e7"}
      << "Perigee Height -20000000.0 km lies below the Earth's surface: heights count from the "
         "surface.";
  QTest::newRow("q 0.0005 km") << false << QStringList{"eccEdit", "1.5", "n0Edit", "0.0005"}
                               << "q must be at least 0.001 km.";
  // The mean-motion field of an open orbit holds q: its range is named so.
  const QString qRange = "q must lie between 0.001 and 1e+08 km.";
  QTest::newRow("q 0 km") << false << QStringList{"eccEdit", "1.5", "n0Edit", "0"} << qRange;
  QTest::newRow("q -5 km") << false << QStringList{"eccEdit", "1.5", "n0Edit", "-5"} << qRange;
  QTest::newRow("q 2e8 km") << false << QStringList{"eccEdit", "1.5", "n0Edit", "2e8"} << qRange;
  QTest::newRow("e 1000, a -1e8")
      << false << QStringList{"eccEdit", "1000", "aEdit", "-1e8"}
      << "These elements give a q of 9.99e+10 km; it must lie between 0.001 and 1e+08 km.";
  const QString mm = "Mean Motion must lie between 0.001 and 100 rev/day.";
  QTest::newRow("mean motion 0") << false << QStringList{"n0Edit", "0"} << mm;
  QTest::newRow("mean motion -5") << false << QStringList{"n0Edit", "-5"} << mm;
  QTest::newRow("mean motion empty") << false << QStringList{"n0Edit", ""} << mm;
  QTest::newRow("mean motion 0.00005") << false << QStringList{"n0Edit", "0.00005"} << mm;
  QTest::newRow("mean motion letters") << false << QStringList{"n0Edit", "abc"} << "Mean Motion";
  QTest::newRow("q letters") << false << QStringList{"eccEdit", "1.5", "n0Edit", "abc"}
                             << "q: \"abc\" is not a number.";
  const QString below = "The orbit of these elements runs below the Earth's surface (perigee height ";
  QTest::newRow("a 6000") << false << QStringList{"aEdit", "6000"} << below + "-438.1 km).";
  // Axes inside the range whose perigee lies deep inside the Earth, where
  // the J2 term of the conversion grows large (polar: it shrinks the axis;
  // equatorial: it has a smallest axis).
  QTest::newRow("e 0.97, i 90, a 1300")
      << false << QStringList{"eccEdit", "0.97", "incEdit", "90", "aEdit", "1300"}
      << below + "-6339.1 km).";
  QTest::newRow("e 0.98, i 0, a 4250")
      << false << QStringList{"eccEdit", "0.98", "incEdit", "0", "aEdit", "4250"}
      << below + "-6293.1 km).";
  QTest::newRow("mean motion 17") << false << QStringList{"n0Edit", "17"} << below;
  QTest::newRow("perigee height -382")
      << true << QStringList{"periEdit", "-382", "apoEdit", "500"} << below + "-382.0 km).";
  QTest::newRow("hyperbola q 6000") << false << QStringList{"eccEdit", "1.5", "n0Edit", "6000"}
                                    << below + "-378.1 km).";
  QTest::newRow("NORAD# 340000") << false << QStringList{"noradEdit", "340000"}
                                 << "NORAD# must lie between 0 and 339999.";
  QTest::newRow("NORAD# 339999") << false << QStringList{"noradEdit", "339999"} << QString();
  QTest::newRow("designator ABCDEFGHIJ")
      << false << QStringList{"idsnEdit", "ABCDEFGHIJ"}
      << "International Launch #: \"ABCDEFGHIJ\" does not fit a TLE";
  QTest::newRow("designator 98067A") << false << QStringList{"idsnEdit", "98067A"}
                                     << "International Launch #: \"98067A\" does not fit a TLE";
  QTest::newRow("designator 1998-067A") << false << QStringList{"idsnEdit", "1998-067A"}
                                        << QString();
  QTest::newRow("designator empty") << false << QStringList{"idsnEdit", ""} << QString();
  QTest::newRow("a 42166") << false << QStringList{"aEdit", "42166"} << QString();
  QTest::newRow("mean motion 15") << false << QStringList{"n0Edit", "15"} << QString();
}

void StEditOrbDialogTest::orbitRefusedOnOk() {
  QFETCH(bool, perap);
  QFETCH(QStringList, typed);
  QFETCH(QString, refusal);
  KeplerSlot(7000.0, 0.01, 51.6);
  indata->paflg = perap;
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  for (int k = 0; k + 1 < typed.size(); k += 2) Type(dlg, qPrintable(typed[k]), typed[k + 1]);
  expectRefusal(dlg, refusal);
  if (refusal.isEmpty()) return;
  for (int k = 0; k + 1 < typed.size(); k += 2)
    QCOMPARE(Text(dlg, qPrintable(typed[k])), typed[k + 1]);
  // Pressed again, the same answer.
  expectRefusal(dlg, refusal);
}

// Refresh and State Vec. check the fields as OK does: a field OK would refuse
// is named as typed and the form keeps it, where they showed "-nan" in the
// fields they filled (and OK then blamed one of those); no state dialog
// opens.
void StEditOrbDialogTest::refreshAndStateVecChecked_data() {
  QTest::addColumn<QStringList>("typed");  // field, text, ...
  QTest::addColumn<QString>("refusal");
  QTest::newRow("mean motion 1e200")
      << QStringList{"n0Edit", "1e200"} << "Mean Motion must lie between 0.001 and 100 rev/day.";
  QTest::newRow("q letters") << QStringList{"eccEdit", "1.5", "n0Edit", "abc"}
                             << "q: \"abc\" is not a number.";
  QTest::newRow("eccentricity letters") << QStringList{"eccEdit", "x"}
                                        << "Eccentricity: \"x\" is not a number.";
}

void StEditOrbDialogTest::refreshAndStateVecChecked() {
  QFETCH(QStringList, typed);
  QFETCH(QString, refusal);
  for (const char* button : {"refreshButton", "stateButton"}) {
    KeplerSlot(7000.0, 0.01, 51.6);
    StEditOrbDialog dlg;
    Fill(dlg, 0);
    for (int k = 0; k + 1 < typed.size(); k += 2) Type(dlg, qPrintable(typed[k]), typed[k + 1]);
    QStringList before;
    for (auto* e : dlg.findChildren<QLineEdit*>()) before << e->text();
    ScriptedPrompter p;
    dlg.findChild<QPushButton*>(button)->click();
    QCOMPARE(p.of("exec").size(), 0);
    QCOMPARE(p.of("warn").size(), 1);
    QCOMPARE(p.of("warn")[0].text, refusal);
    QStringList after;
    for (auto* e : dlg.findChildren<QLineEdit*>()) after << e->text();
    QCOMPARE(after, before);
  }
}

// OK or New on a new satellite whose elements were left empty: no orbit of
// 4 million km is made up for it.
void StEditOrbDialogTest::emptyNewSatelliteRefused() {
  OrbitRecord();
  for (const char* button : {"okButton", "nwsButton"}) {
    ScriptedPrompter p;
    StEditOrbDialog dlg;
    EditOrbParams blank = Head(QString(10, ' '), 0, 0, 60370.5, 0);
    blank.dsn = QString(10, ' ');
    dlg.setParams(blank);
    dlg.setResult(QDialog::Rejected);
    dlg.findChild<QPushButton*>(button)->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(p.of("warn").size(), 1);
    QVERIFY2(p.of("warn")[0].text.startsWith("Semimajor Axis must be above 0 km"),
             qPrintable(p.of("warn")[0].text));
    Type(dlg, "n0Edit", "15.5");
    QCOMPARE(refusalOf(dlg), QString());
  }
}

// The eccentricity retyped key by key passes through 4 (an open orbit, which
// unchecks SGP4) on its way to 4.559e-4: the box and what OK stores follow
// the value typed at the end, as if it had been typed at once. An uncheck of
// the user's own stays.
void StEditOrbDialogTest::eccentricityRetypedKeyByKey() {
  const auto retyped = [](StEditOrbDialog& dlg, bool keyByKey) {
    auto* ecc = dlg.findChild<QLineEdit*>("eccEdit");
    if (keyByKey) {
      ecc->selectAll();
      QTest::keyClicks(ecc, "4.559e-4");
    } else {
      ecc->setText("4.559e-4");
    }
    QCOMPARE(ecc->text(), QString("4.559e-4"));
  };
  for (bool userUnchecks : {false, true}) {
    OrbitRecord();
    QVERIFY(LoadSat("ISS", 0));
    StEditOrbDialog keys, atOnce;
    Fill(keys, 0);
    Fill(atOnce, 0);
    QVERIFY(Box(keys, "spg4Box")->isChecked());
    if (userUnchecks) {
      Box(keys, "spg4Box")->click();
      Box(atOnce, "spg4Box")->click();
    }
    retyped(keys, true);
    retyped(atOnce, false);
    QCOMPARE(Box(keys, "spg4Box")->isChecked(), !userUnchecks);
    QCOMPARE(refusalOf(keys), QString());
    QCOMPARE(refusalOf(atOnce), QString());
    const EditOrbParams k = Get(keys), a = Get(atOnce);
    QCOMPARE(k.aflg, userUnchecks ? 0 : 1);
    QCOMPARE(k.ecc, 4.559e-4);
    QCOMPARE(k.aflg, a.aflg);
    QCOMPARE(k.n0, a.n0);
    QCOMPARE(k.a, a.a);
    QCOMPARE(k.ndot, a.ndot);
    QCOMPARE(k.adot, a.adot);
    QCOMPARE(k.bstar, a.bstar);
  }
}

void StEditOrbDialogTest::geo_data() {
  QTest::addColumn<double>("lon");
  QTest::newRow("-180") << -180.0;
  QTest::newRow("0") << 0.0;
  QTest::newRow("123.45") << 123.45;
  QTest::newRow("359") << 359.0;
}

// Node = Greenwich mean sidereal time of the epoch (erfa.gmst82) + longitude.
void StEditOrbDialogTest::geo() {
  QFETCH(double, lon);
  const auto gmst = OrbitRefs("gmst", "54837.5256720000");
  QCOMPARE(gmst.size(), 1);
  KeplerSlot(7000.0, 0.01, 51.6);
  indata->epoch[0] = 54837.525672;
  indata->sgpflg[0] = 1;
  indata->paflg = 1;
  ScriptedPrompter p;
  p.answer(lon);
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  dlg.findChild<QPushButton*>("geoButton")->click();
  QVERIFY(AngDiff(Num(dlg, "raEdit"), gmst[0][1].toDouble() + lon) < 1e-4);
  QCOMPARE(Text(dlg, "incEdit"), QString("   0.0010"));
  QCOMPARE(Text(dlg, "eccEdit"), QString("0.0000000"));
  QCOMPARE(Text(dlg, "n0Edit"), QString("  1.00270065"));
  QCOMPARE(Text(dlg, "aEdit"), QString("  42166.2589"));
  QCOMPARE(Text(dlg, "periEdit"), QString("  35788.1189"));
  QCOMPARE(Text(dlg, "apoEdit"), QString("  35788.1189"));
  for (const char* b : {"spg4Box", "perapBox", "numBox"}) QVERIFY2(!Box(dlg, b)->isChecked(), b);
  // Cancelled: no field changes.
  const QString ra = Text(dlg, "raEdit");
  p.answer(QVariant());
  Type(dlg, "raEdit", "1.0000");
  dlg.findChild<QPushButton*>("geoButton")->click();
  QCOMPARE(Text(dlg, "raEdit"), QString("1.0000"));
  Q_UNUSED(ra);
}

// Edit Time: the date dialog opens on the epoch to the whole second (a
// fraction within 1 ms going up, with every carry); the date returned less
// its zone is the new epoch (erfa.cal2jd); OK unchanged keeps the epoch.
void StEditOrbDialogTest::editTime_data() {
  QTest::addColumn<double>("epoch");
  QTest::addColumn<QString>("shown");  // day hour minute second in the date dialog
  QTest::addColumn<QStringList>("typed");
  QTest::addColumn<int>("calRow");  // erfa row of the result, -1: the epoch unchanged
  const double e6 = 54837.0;  // 2009 January 6, 0h UT
  QTest::newRow("12:34:59.9995") << e6 + (12 * 3600 + 34 * 60 + 59.9995) / 86400.0
                                 << "6 12 35 0" << QStringList() << -1;
  QTest::newRow("12:59:59.9995") << e6 + (12 * 3600 + 59 * 60 + 59.9995) / 86400.0
                                 << "6 13 0 0" << QStringList() << -1;
  QTest::newRow("23:59:59.9995") << e6 + (23 * 3600 + 59 * 60 + 59.9995) / 86400.0
                                 << "7 0 0 0" << QStringList() << -1;
  QTest::newRow("zone 2, 10:00") << e6 + 0.3 << "6 7 12 0"
                                 << QStringList{"hourEdit", "10", "minEdit", "0", "tzoneEdit", "2"}
                                 << 0;
  QTest::newRow("23:59:59") << e6 + 0.3 << "6 7 12 0"
                            << QStringList{"hourEdit", "23", "minEdit", "59", "secEdit", "59"}
                            << 1;
}

void StEditOrbDialogTest::editTime() {
  QFETCH(double, epoch);
  QFETCH(QString, shown);
  QFETCH(QStringList, typed);
  QFETCH(int, calRow);
  KeplerSlot(7000.0, 0.01, 51.6);
  indata->epoch[0] = epoch;
  ScriptedPrompter p;
  QString opened;
  p.onExec(accepting([&](QDialog& d) {
    opened = QStringList{Text(d, "dayEdit"), Text(d, "hourEdit"), Text(d, "minEdit"),
                         Text(d, "secEdit")}
                 .join(' ');
    for (int k = 0; k + 1 < typed.size(); k += 2) Type(d, qPrintable(typed[k]), typed[k + 1]);
  }));
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  dlg.findChild<QPushButton*>("timeButton")->click();
  QCOMPARE(opened, shown);
  const EditOrbParams got = Get(dlg);
  const int year = got.year;
  const double day = got.day;
  if (calRow < 0) {
    QCOMPARE(EpochMjd(year, day), epoch);
  } else {
    const auto cal = OrbitRefs("cal");
    QVERIFY(std::fabs(EpochMjd(year, day) - cal[calRow][6].toDouble()) < 1e-9);
  }
}

// State Vec. and OK in an untouched state dialog: the same orbit, the same
// fields. The vector handed over is skyfield's for the editor's elements.
void StEditOrbDialogTest::stateVectorUntouched() {
  const auto kep = OrbitRefs("kep");
  QVERIFY(kep.size() >= 1);
  const QStringList& k = kep[0];
  KeplerSlot(k[0].toDouble(), k[1].toDouble(), k[2].toDouble());
  indata->ra[0] = k[3].toDouble();
  indata->aper[0] = k[4].toDouble();
  indata->m0[0] = k[5].toDouble();
  ScriptedPrompter p;
  Vec3 r, v;
  p.onExec(accepting([&](QDialog& d) {
    double x[6];
    const char* f[6] = {"r0Edit", "r1Edit", "r2Edit", "v0Edit", "v1Edit", "v2Edit"};
    for (int j = 0; j < 6; ++j) x[j] = Num(d, f[j]);
    r = Vec3(x[0], x[1], x[2]);
    v = Vec3(x[3], x[4], x[5]);
  }));
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  QStringList before;
  for (auto* e : dlg.findChildren<QLineEdit*>()) before << e->text();
  dlg.findChild<QPushButton*>("stateButton")->click();
  QVERIFY(abs(r - Vec3(k[6].toDouble(), k[7].toDouble(), k[8].toDouble())) < 1e-6);
  QVERIFY(abs(v - Vec3(k[9].toDouble(), k[10].toDouble(), k[11].toDouble())) < 1e-9);
  QStringList after;
  for (auto* e : dlg.findChildren<QLineEdit*>()) after << e->text();
  QCOMPARE(after, before);
}

// A state typed in the state dialog becomes the osculating elements of
// sgp4.ext.rv2coe.
void StEditOrbDialogTest::stateVectorTyped_data() {
  QTest::addColumn<int>("row");
  QTest::newRow("low orbit") << 0;
  QTest::newRow("Molniya-like") << 1;
}

void StEditOrbDialogTest::stateVectorTyped() {
  QFETCH(int, row);
  const QStringList k = OrbitRefs("kep").at(row);
  const QStringList c = OrbitRefs("coe").at(row);
  KeplerSlot(k[0].toDouble(), k[1].toDouble(), k[2].toDouble());
  ScriptedPrompter p;
  p.fillAndAccept({{"r0Edit", c[0]}, {"r1Edit", c[1]}, {"r2Edit", c[2]},
                   {"v0Edit", c[3]}, {"v1Edit", c[4]}, {"v2Edit", c[5]}});
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  dlg.findChild<QPushButton*>("stateButton")->click();
  QVERIFY(std::fabs(Num(dlg, "aEdit") - c[6].toDouble()) < 1e-4);
  QVERIFY(std::fabs(Num(dlg, "eccEdit") - c[7].toDouble()) < 1e-9);
  QVERIFY(AngDiff(Num(dlg, "incEdit"), c[8].toDouble()) < 1e-7);
  QVERIFY(AngDiff(Num(dlg, "raEdit"), c[9].toDouble()) < 1e-7);
  QVERIFY(AngDiff(Num(dlg, "aperEdit"), c[10].toDouble()) < 1e-6);
  QVERIFY(AngDiff(Num(dlg, "m0Edit"), c[11].toDouble()) < 1e-6);
  QCOMPARE(Text(dlg, "dayEdit").size(), 12);  // "%12.8lf" after State Vec.
  const EditOrbParams e = Get(dlg);
  QVERIFY(std::fabs(e.a - c[6].toDouble()) < 1e-4);
}

// A state that is no ellipse: the epoch becomes the pericentre time and the
// q field holds the pericentre distance.
void StEditOrbDialogTest::stateVectorHyperbola() {
  KeplerSlot(7000.0, 0.01, 51.6);
  indata->sgpflg[0] = 1;
  ScriptedPrompter p;
  // 7000 km from the centre, 12 km/s across: e = 1.5 about.
  p.fillAndAccept({{"r0Edit", "7000"}, {"r1Edit", "0"}, {"r2Edit", "0"},
                   {"v0Edit", "0"}, {"v1Edit", "12"}, {"v2Edit", "0"}});
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  dlg.findChild<QPushButton*>("stateButton")->click();
  const double gm = 2975536351779840.0 / 86400.0 / 86400.0;
  const double e = 7000.0 * 144.0 / gm - 1.0;  // r v^2 / GM - 1 at pericentre
  QVERIFY(std::fabs(Num(dlg, "eccEdit") - e) < 1e-6);
  QVERIFY(std::fabs(Num(dlg, "n0Edit") - 7000.0) < 1e-4);
  QVERIFY(std::fabs(Num(dlg, "aEdit") - (-7000.0 / (e - 1.0))) < 1e-3);
  QVERIFY(!Box(dlg, "spg4Box")->isChecked());
  QCOMPARE(Text(dlg, "m0Edit"), QString("   0.0000"));
  // Pericentre now: the epoch stays (to the microsecond).
  const EditOrbParams got = Get(dlg);
  QVERIFY(std::fabs(EpochMjd(got.year, got.day) - 54837.525) < 1e-11);
}

// Elements read from a file that give no position at their epoch (a perigee
// under the ground, which SGP4 refuses): State Vec. says so and shows no
// numbers, from the stored state (Numeric Prop. ticked) as from SGP4 at the
// epoch, where it showed SGP4's stand-in place 100 km from the centre.
void StEditOrbDialogTest::stateVectorWithoutPosition_data() {
  QTest::addColumn<bool>("numeric");
  QTest::newRow("numerical: the stored state") << true;
  QTest::newRow("SGP4 at the epoch") << false;
}

void StEditOrbDialogTest::stateVectorWithoutPosition() {
  QFETCH(bool, numeric);
  OrbitRecord();
  WinpData* d = indata;
  char set[] =
      "NO POSITION\n"
      "1 99998U 09001A   09006.50000000  .00000000  00000-0  00000-0 0  0010\n"
      "2 99998  51.6429  29.4166 1000000 104.3372   0.0000 16.40000000 00014\n";
  FILE* f = fmemopen(set, sizeof set - 1, "r");
  QVERIFY(f);
  std::snprintf(d->cfgname[WORKSLOT], SATNAME_SIZE, "*");
  char msg[TLEMSG_SIZE];
  const int read = tleread(d, f, msg, 0);
  std::fclose(f);
  QCOMPARE(read, 1);
  ShiftElm(d, 0, WORKSLOT);
  d->satnr = 1;
  d->prs = 0;
  QCOMPARE(d->sgpflg[0], 1);
  // No state was made up for it.
  QCOMPARE(abs(Vec3(d->rx[0], d->ry[0], d->rz[0])) + abs(Vec3(d->vx[0], d->vy[0], d->vz[0])), 0.0);

  ScriptedPrompter p;
  QStringList shown;
  QString note;
  bool ran = false;
  p.onExec([&](QDialog& s) {
    ran = true;
    for (const char* name : {"r0Edit", "r1Edit", "r2Edit", "v0Edit", "v1Edit", "v2Edit"})
      shown << s.findChild<QLineEdit*>(name)->text();
    const QLabel* l = s.findChild<QLabel*>("noPositionLabel");
    note = l && !l->isHidden() ? l->text() : QString();
    return int(QDialog::Rejected);
  });
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  Box(dlg, "numBox")->setChecked(numeric);
  QStringList before;
  for (auto* e : dlg.findChildren<QLineEdit*>()) before << e->text();
  dlg.findChild<QPushButton*>("stateButton")->click();
  QVERIFY(ran);
  QCOMPARE(shown, QStringList({"", "", "", "", "", ""}));
  QVERIFY2(note.startsWith("These elements give no position at their epoch"), qPrintable(note));
  QStringList after;
  for (auto* e : dlg.findChildren<QLineEdit*>()) after << e->text();
  QCOMPARE(after, before);
}

// The largest distance (km) over python3-sgp4's day-long track of `set`
// between it and SGP4 from the elements e stored in slot 0 at epoch t0; the
// track's minutes count from t0 + shift (days). Infinity where SGP4 fails.
static double TrackError(const EditOrbParams& e, double t0, double shift, const QString& set) {
  WinpData* d = indata;
  d->epoch[0] = t0;
  d->inc[0] = e.inc;
  d->ra[0] = e.ra;
  d->ecc[0] = e.ecc;
  d->aper[0] = e.aper;
  d->m0[0] = e.m0;
  d->mnmot[0] = e.n0;
  d->bstar[0] = e.bstar;
  d->sgpsat = SGPSAT_NONE;
  double worst = 0.0;
  for (const QStringList& t : OrbitRefs("trk", set)) {
    Vec3 r, v;
    if (!Sgp4(d, shift + t[1].toDouble() / 1440.0, 0, r, v)) return HUGE_VAL;
    worst = std::max(worst, abs(r - Vec3(t[2].toDouble(), t[3].toDouble(), t[4].toDouble())));
  }
  return worst;
}

// SGP4 box: the state (python3-sgp4 at epoch, brought to the mean equator of
// date with erfa) becomes mean elements whose SGP4 track follows python3-
// sgp4's over a day.
void StEditOrbDialogTest::stateVectorSgp4Fit_data() {
  QTest::addColumn<QString>("set");
  QTest::addColumn<double>("tolerance");  // km over the day
  QTest::newRow("iss") << "iss" << 0.005;
  QTest::newRow("molniya") << "molniya" << 0.005;
}

void StEditOrbDialogTest::stateVectorSgp4Fit() {
  QFETCH(QString, set);
  QFETCH(double, tolerance);
  OrbitRecord();
  QVERIFY(LoadSat(set == "iss" ? "ISS" : "MOLNIYA", 0));
  indata->IERSflg = true;  // the long nutation series, as erfa's
  const QStringList f = OrbitRefs("fit", set).at(0);
  ScriptedPrompter p;
  p.fillAndAccept({{"r0Edit", f[2]}, {"r1Edit", f[3]}, {"r2Edit", f[4]},
                   {"v0Edit", f[5]}, {"v1Edit", f[6]}, {"v2Edit", f[7]}});
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  QVERIFY(Box(dlg, "spg4Box")->isChecked());
  dlg.findChild<QPushButton*>("stateButton")->click();
  QVERIFY(p.of("inform").isEmpty());
  const EditOrbParams e = Get(dlg);
  const double worst = TrackError(e, f[1].toDouble(), 0.0, set);
  qInfo("%s: %.4f km", qPrintable(set), worst);
  QVERIFY2(worst < tolerance, qPrintable(QString::number(worst)));
}

// SGP4 box: State Vec. shows the SGP4 state of the form's elements, so a
// vector retyped in another notation (and a few micrometres apart) gives the
// same orbit back: the set saved follows python3-sgp4's track of the
// original over a day, and State Vec. opens again on the vector typed.
void StEditOrbDialogTest::stateVectorSgp4RoundTrip() {
  OrbitRecord();
  QVERIFY(LoadSat("ISS", 0));
  const double epoch = indata->epoch[0];
  ScriptedPrompter p;
  QString typed;
  p.onExec(accepting([&](QDialog& d) {
    const double x = Num(d, "r0Edit");
    typed = QString::number(x + 2e-9, 'f', 9);  // "-5168.268133068" for "-5.168268133066e+03"
    Type(d, "r0Edit", typed);
  }));
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  QVERIFY(Box(dlg, "spg4Box")->isChecked());
  dlg.findChild<QPushButton*>("stateButton")->click();
  QVERIFY(!typed.isEmpty());
  QVERIFY(p.of("inform").isEmpty());
  const EditOrbParams e = Get(dlg);
  QCOMPARE(e.aflg, 1);

  double shown = 0.0;
  p.onExec(accepting([&](QDialog& d) { shown = Num(d, "r0Edit"); }));
  dlg.findChild<QPushButton*>("stateButton")->click();
  QVERIFY2(std::fabs(shown - typed.toDouble()) < 1e-5,
           qPrintable(QString::number(shown, 'f', 9) + " " + typed));

  const double t0 = EpochMjd(e.year, e.day);
  QVERIFY(OrbitRefs("trk", "iss").size() >= 24);
  const double worst = TrackError(e, t0, epoch - t0, "iss");
  qInfo("iss round trip: %.6f km", worst);
  QVERIFY2(worst < 0.005, qPrintable(QString::number(worst)));
}

// Mean motion and semi-major axis: the shown value retyped changes neither;
// a new value gives the other through the conversion of the box's state,
// whose inverse gives it back.
void StEditOrbDialogTest::meanMotionAxisRetyped_data() {
  QTest::addColumn<bool>("sgp");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");  // empty: the shown text, trimmed
  for (bool sgp : {true, false}) {
    const char* m = sgp ? "SGP4 " : "plain ";
    QTest::newRow(qPrintable(m + QString("axis as shown"))) << sgp << "aEdit" << QString();
    QTest::newRow(qPrintable(m + QString("mean motion as shown"))) << sgp << "n0Edit" << QString();
    QTest::newRow(qPrintable(m + QString("axis 7000"))) << sgp << "aEdit" << "7000";
    QTest::newRow(qPrintable(m + QString("mean motion 14"))) << sgp << "n0Edit" << "14";
  }
}

void StEditOrbDialogTest::meanMotionAxisRetyped() {
  QFETCH(bool, sgp);
  QFETCH(QString, field);
  QFETCH(QString, text);
  const int mode = sgp ? 1 : 0;
  if (sgp) {
    OrbitRecord();
    QVERIFY(LoadSat("ISS", 0));
  } else {
    KeplerSlot(getsax(0, 15.0, 0.01, 51.6), 0.01, 51.6, 15.0);
  }
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  QCOMPARE(Box(dlg, "spg4Box")->isChecked(), sgp);
  const EditOrbParams before = Get(dlg);
  const QString n0 = Text(dlg, "n0Edit"), a = Text(dlg, "aEdit");
  Type(dlg, qPrintable(field), text.isEmpty() ? Text(dlg, qPrintable(field)).trimmed() : text);
  dlg.findChild<QPushButton*>("refreshButton")->click();
  const EditOrbParams e = Get(dlg);
  const double i = e.inc, ecc = e.ecc;
  if (text.isEmpty()) {
    QCOMPARE(Text(dlg, "n0Edit"), n0);
    QCOMPARE(Text(dlg, "aEdit"), a);
    QVERIFY(std::fabs(e.n0 - before.n0) < 1e-12);
    QVERIFY(std::fabs(e.a - before.a) < 1e-9);
  } else if (field == "aEdit") {
    QCOMPARE(e.a, 7000.0);
    const double back = getsax(mode, e.n0, ecc, i);
    QVERIFY2(std::fabs(back - 7000.0) < 1e-8, qPrintable(QString::number(back, 'g', 17)));
  } else {
    QCOMPARE(e.n0, 14.0);
    QVERIFY(std::fabs(e.a - getsax(mode, 14.0, ecc, i)) < 1e-9);
  }
}

// What OK stores, OK on the reopened form accepts unchanged; what it would
// refuse then is refused the first time.
void StEditOrbDialogTest::okAcceptsWhatItStored_data() {
  QTest::addColumn<QStringList>("typed");
  QTest::addColumn<QString>("refusal");  // at the first OK
  QTest::newRow("e 1.0000001 q 7000")
      << QStringList{"eccEdit", "1.0000001", "n0Edit", "7000"}
      << "These elements give a Semimajor Axis of -7e+10; it must lie between -1e+08 and 1e+08.";
  QTest::newRow("e 1.5 q 7000") << QStringList{"eccEdit", "1.5", "n0Edit", "7000"} << QString();
  QTest::newRow("a 40000 ndot 999")
      << QStringList{"aEdit", "40000", "ndotEdit", "999"}
      << "These elements give a adot of ";
  QTest::newRow("2200, day 367") << QStringList{"yearEdit", "2200", "dayEdit", "367"}
                                 << "The epoch falls in the year 2201; it must lie between 1900 "
                                    "and 2200.";
  QTest::newRow("1900, day 0.5") << QStringList{"yearEdit", "1900", "dayEdit", "0.5"}
                                 << "The epoch falls in the year 1899";
  QTest::newRow("2200, day 365.5") << QStringList{"yearEdit", "2200", "dayEdit", "365.5"}
                                   << QString();
  QTest::newRow("a 40000 ndot 0.001") << QStringList{"aEdit", "40000", "ndotEdit", "0.001"}
                                      << QString();
}

void StEditOrbDialogTest::okAcceptsWhatItStored() {
  QFETCH(QStringList, typed);
  QFETCH(QString, refusal);
  KeplerSlot(7000.0, 0.01, 51.6);
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  for (int k = 0; k + 1 < typed.size(); k += 2) Type(dlg, qPrintable(typed[k]), typed[k + 1]);
  expectRefusal(dlg, refusal);
  if (!refusal.isEmpty()) return;
  EditOrbParams p = Get(dlg);
  p.mjdep = EpochMjd(p.year, p.day);
  StEditOrbDialog again;
  again.setParams(p);
  QCOMPARE(refusalOf(again), QString());
  const EditOrbParams e = Get(again);
  QCOMPARE(e.a, p.a);
  QCOMPARE(e.ecc, p.ecc);
  QCOMPARE(e.n0, p.n0);
  QCOMPARE(e.adot, p.adot);
  QCOMPARE(EpochMjd(e.year, e.day), p.mjdep);
}

// Adjust: the settings are stored through the services at once, whatever the
// editor does afterwards; Cancel stores nothing.
void StEditOrbDialogTest::adjustStoresAtOnce() {
  KeplerSlot(7000.0, 0.01, 51.6);
  indata->sgpsat = 0;
  ScriptedPrompter p;
  p.reject();
  p.fillAndAccept({{"adjBox", "1"}, {"n0Edit", "14.2"}, {"wgsBox", "1"}});
  StEditOrbDialog dlg;
  Fill(dlg, 0);
  dlg.findChild<QPushButton*>("adjButton")->click();
  QCOMPARE(indata->sgpsat, 0);
  QVERIFY(!indata->adjflg);
  dlg.findChild<QPushButton*>("adjButton")->click();
  QVERIFY(indata->adjflg);
  QCOMPARE(indata->adjn0, 14.2);
  QCOMPARE(indata->wgs, 1);
  QCOMPARE(indata->sgpsat, SGPSAT_NONE);
}

// With the program's font every caption of the orbit dialogs fits its
// control (the delta-V label in its longer form too).
void StEditOrbDialogTest::captionsFit() {
  OrbitRecord();
  StEditOrbDialog edit;
  StStateDialog state;
  StAdjDialog adj;
  StDeltaDialog delta;
  DeltaParams thrust;
  thrust.deltaV = 1.0;
  thrust.thrust = thrust.sunlitOnly = thrust.updateElements = true;
  thrust.numerical = 1;
  delta.setParams(thrust);
  StLaunchDialog launch;
  LaunchParams site;
  site.site = 14;
  site.ascent = 8.0;
  launch.setParams(site);
  for (QDialog* dlg : std::initializer_list<QDialog*>{&edit, &state, &adj, &delta, &launch}) {
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
      if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
          !qobject_cast<QComboBox*>(w))
        continue;
      // A push button's size hint has a minimum width of its style: only
      // its text must fit.
      auto* b = qobject_cast<QPushButton*>(w);
      const int need = b ? b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 8
                         : w->sizeHint().width();
      QVERIFY2(need <= w->width() && w->x() + w->width() <= dlg->width(),
               qPrintable(dlg->objectName() + "." + w->objectName() + ": " +
                          QString::number(need) + " > " + QString::number(w->width())));
    }
  }
}

QTEST_MAIN(StEditOrbDialogTest)
#include "steditorbdialog_test.moc"
