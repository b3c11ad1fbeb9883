// Satellites, lists and files through the window: selection and removal, the
// pass list and its details, the save file, the all-satellite, next-satellite
// and Iridium lists, the orbit track, the TLE save file and the time step,
// with every result code's message.
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/lists.h"
#include "engine/passtext.h"
#include "engine/tle.h"
#include "gui/records.h"
#include "gui/vorlix.h"
#include "gui/vorlixview.h"
#include "gui/vsservices.h"
#include "support/failingsync.h"
#include "support/files.h"
#include "support/ownprocess.h"
#include "support/watchdog.h"
#include "support/scriptedprompter.h"
#include "support/shots.h"
#include "support/windowfixture.h"

namespace {

// Clicks a button of a dialog run by the prompter.
void click(QDialog& d, const char* name) {
  QPushButton* b = d.findChild<QPushButton*>(name);
  QVERIFY2(b, name);
  QTest::mouseClick(b, Qt::LeftButton);
}

// The selection dialog's script: Find each name and Select it, then Close.
std::function<int(QDialog&)> selectNames(const QStringList& names) {
  return [names](QDialog& d) {
    for (const QString& n : names) {
      d.findChild<QLineEdit*>("satnameEdit")->setText(n);
      click(d, "findButton");
      click(d, "selectButton");
    }
    return int(QDialog::Accepted);
  };
}

QString fileText(const char* f) { return QFile::decodeName(f); }

std::vector<std::string> passLines(const WoutData* o) {
  std::vector<std::string> v;
  char l[WOUT_LINELEN + 1];
  for (int k = 0; k < o->nlines; ++k) {
    WoutLineCopy(o, k, l);
    if (l[0] != ' ' && l[0] != '\0') v.emplace_back(l);
  }
  return v;
}

}  // namespace

class ListsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> fx;
  std::unique_ptr<VorlixApp> app;
  std::unique_ptr<ScriptedPrompter> sp;
  VorlixView* view = nullptr;

  // Window on passes.tle (ISS first) with an observer near Munich, all passes
  // above 0 deg whatever the Sun, three days from 2018-01-21 01:00 (zone +1).
  // The TLE file is copied under its own name, or as `as`.
  void startOn(const QString& tle, const QStringList& sats, const QString& as = QString()) {
    fx = std::make_unique<WindowFixture>();
    const QString name = as.isEmpty() ? QFileInfo(tle).fileName() : as;
    fx->copyData(tle, name);
    fx->writeConfig(name, sats);
    app = fx->start();
    view = app->viewWidget();
    sp = std::make_unique<ScriptedPrompter>();
    indata->lat = 48.15;
    indata->lng = 11.58;
    indata->height = 520.0;
    indata->tzauto = 0;
    indata->tzone = 1.0;
    indata->year = 2018, indata->month = 1, indata->day = 21;
    indata->hour = 1, indata->minute = 0, indata->second = 0;
    indata->dur = 3.0;
    indata->satel = 0.0;
    indata->sunel = 90.0;
    indata->visflg = 0;
    indata->moonflg = 0;
    indata->occflg = 0;
    indata->flarflg = 0;
    indata->iridflg = 0;
    indata->rlm = 0;
    setNewMjd(indata);
  }

  QString dataFile(const char* name) { return fx->path(name); }

 private slots:
  void cleanup() {
    sp.reset();
    app.reset();
    fx.reset();
  }

  void selectAndRemove() {
    startOn("passes.tle", {});
    QCOMPARE(indata->satnr, 0);
    sp->onExec(selectNames({"ISS", "NOAA 19"}));
    view->vSelectSat();
    QCOMPARE(indata->satnr, 2);
    QCOMPARE(QString(indata->satname[1]), QString("NOAA 19"));
    QVERIFY(satfle == nullptr);
    // A TLE file that vanished: a warning naming it, the selection as it was.
    QFile::remove(dataFile("passes.tle"));
    view->vSelectSat();
    QCOMPARE(sp->boxes.last().kind, QString("warn"));
    QCOMPARE(sp->boxes.last().text, "Unable to open TLE file " + fileText(indata->tlenm));
    QCOMPARE(indata->satnr, 2);
  }

  // The name field opens without the blank padding of a name never searched
  // for, so a click into it and typing searches for what was typed.
  void selectTypedAfterClick() {
    startOn("passes.tle", {});
    QString opened, found;
    sp->onExec([&opened, &found](QDialog& d) {
      auto* name = d.findChild<QLineEdit*>("satnameEdit");
      opened = name->text();
      d.show();
      QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
      QTest::keyClicks(name, "ISS");
      shot(&d, "selsat-typed.png");
      click(d, "findButton");
      found = d.findChild<QTextEdit*>("satinfEdit")->toPlainText();
      return int(QDialog::Accepted);
    });
    view->vSelectSat();
    QCOMPARE(opened, QString());
    QVERIFY2(found.startsWith("ISS (ZARYA)\n"), qPrintable(found));
  }

  // A FIFO or a directory as the TLE file: the warning of a TLE file that
  // cannot be opened, at once (no wait for a writer), no dialog.
  void selectFromNoRegularFile_data() {
    QTest::addColumn<bool>("fifo");
    QTest::newRow("fifo") << true;
    QTest::newRow("directory") << false;
  }
  void selectFromNoRegularFile() {
    QFETCH(bool, fifo);
    startOn("passes.tle", {});
    const QByteArray name = QFile::encodeName(dataFile("special.tle"));
    QCOMPARE(fifo ? mkfifo(name.constData(), 0600) : mkdir(name.constData(), 0700), 0);
    std::snprintf(indata->tlenm, FILENAME_SIZE, "%s", name.constData());
    {
      support::Watchdog dog(120, "selecting from a TLE file that is no regular file");
      view->vSelectSat();
    }
    QCOMPARE(sp->boxes.size(), 1);
    QCOMPARE(sp->boxes.last().kind, QString("warn"));
    QCOMPARE(sp->boxes.last().text, "Unable to open TLE file " + dataFile("special.tle"));
  }

  void removal_data() {
    QTest::addColumn<int>("satnr");
    QTest::addColumn<int>("prs");
    QTest::addColumn<QString>("marks");  // rows marked, from 1
    QTest::addColumn<int>("satnrAfter");
    QTest::addColumn<int>("prsAfter");
    QTest::addColumn<QString>("left");   // first letters of the names left
    QTest::newRow("the prime") << 4 << 2 << "3" << 3 << 1 << "ABD";
    QTest::newRow("slot 0, prime 0") << 4 << 0 << "1" << 3 << 0 << "BCD";
    QTest::newRow("all") << 4 << 3 << "1234" << 0 << 0 << "";
    QTest::newRow("several") << 5 << 4 << "24" << 3 << 2 << "ACE";
    QTest::newRow("cancel") << 4 << 1 << "" << 4 << 1 << "ABCD";
  }
  void removal() {
    QFETCH(int, satnr);
    QFETCH(int, prs);
    QFETCH(QString, marks);
    QFETCH(int, satnrAfter);
    QFETCH(int, prsAfter);
    QFETCH(QString, left);
    startOn("passes.tle", {});
    indata->satnr = satnr;
    indata->prs = prs;
    for (int i = 0; i < satnr; ++i) {
      std::snprintf(indata->satname[i], SATNAME_SIZE, "%c SAT", 'A' + i);
      indata->norad[i] = 100 + i;
    }
    if (marks.isEmpty()) {
      sp->reject();
    } else {
      QMap<QString, QString> f;
      for (QChar c : marks) f.insert("checkBox" + QString(c), "1");
      sp->fillAndAccept(f);
    }
    view->vRemoveSat();
    QCOMPARE(indata->satnr, satnrAfter);
    QCOMPARE(indata->prs, prsAfter);
    QString got;
    for (int i = 0; i < indata->satnr; ++i) got += indata->satname[i][0];
    QCOMPARE(got, left);
  }

  void timeStep_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<double>("sec");
    QTest::addColumn<int>("stepmin");
    QTest::addColumn<double>("stepsec");
    QTest::addColumn<double>("tstep");
    QTest::newRow("0, 0") << 0 << 0.0 << 0 << 0.1 << 1.1574074074074074e-6;
    QTest::newRow("-2, -30") << -2 << -30.0 << 2 << 30.0 << 2.5 / 1440.0;
    QTest::newRow("0, 90") << 0 << 90.0 << 0 << 90.0 << 90.0 / 86400.0;
    QTest::newRow("0, 0.5") << 0 << 0.5 << 0 << 0.5 << 0.5 / 86400.0;
    QTest::newRow("INT_MIN") << INT_MIN << 0.0 << 20160 << 0.0 << 14.0;
  }
  void timeStep() {
    QFETCH(int, min);
    QFETCH(double, sec);
    QFETCH(int, stepmin);
    QFETCH(double, stepsec);
    QFETCH(double, tstep);
    const VorlixView::TimeStep s = VorlixView::stepFromInput(min, sec);
    QCOMPARE(s.stepmin, stepmin);
    QCOMPARE(s.stepsec, stepsec);
    QCOMPARE(s.tstep, tstep);
  }

  void stepDialog() {
    startOn("passes.tle", {});
    indata->stepmin = 1;
    indata->stepsec = 0.0;
    sp->fillAndAccept({{"minEdit", "-2"}, {"secEdit", "-30"}});
    view->vStep();
    QCOMPARE(indata->stepmin, 2);
    QCOMPARE(indata->stepsec, 30.0);
    QCOMPARE(indata->tstep, 2.5 / 1440.0);
    sp->reject();
    view->vStep();
    QCOMPARE(indata->stepmin, 2);
  }

  void primeSatellite() {
    startOn("passes.tle", {"ISS", "NOAA 19"});
    QCOMPARE(indata->satnr, 2);
    sp->fillAndAccept({{"satButton2", "1"}, {"relativeBox", "1"}});
    view->vSwitch();
    QCOMPARE(indata->prs, 1);
    QCOMPARE(indata->rlm, 1);
    sp->reject();
    view->vSwitch();
    QCOMPARE(indata->prs, 1);
  }

  // The page equals the engine's own list for the same record, and the rise
  // times agree with skyfield's within 2 s.
  void passListAndDetails() {
    startOn("passes.tle", {"ISS (ZARYA)"});
    auto copy = std::make_unique<WinpData>(*indata);
    auto page = std::make_unique<WoutData>();
    QCOMPARE(aospass(copy.get(), page.get()), AOS_DONE);
    view->vCalcAOS();
    QCOMPARE(indata->dspst, -1);
    shot(view->textPixmap(), "passlist.png");
    const auto lines = passLines(outdata);
    QCOMPARE(lines, passLines(page.get()));
    QVERIFY(lines.size() >= 3);
    const double skyfieldRise[] = {58139.029389043, 58139.096433402, 58139.164289168};
    for (int k = 0; k < 3; ++k) QVERIFY(std::fabs(indata->pastm[k] - skyfieldRise[k]) * 86400.0 < 2.0);
    // A right click on the third pass line opens that pass.
    QString text;
    sp->onExec([&text](QDialog& d) {
      text = d.findChild<QTextEdit*>("passEdit")->toPlainText();
      shot(&d, "passdetails.png");
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(20, view->epos[2] + 6));
    QCOMPARE(indata->ipass, 2);
    const QString hhmm = QString::fromStdString(lines[2]).mid(8, 5);  // ".MMM DD  HH:MM:SS"
    QVERIFY2(text.contains(hhmm), qPrintable(hhmm + "\n" + text.left(400)));
  }

  void fileSave() {
    startOn("passes.tle", {"ISS (ZARYA)"});
    std::snprintf(indata->savnm, FILENAME_SIZE, "*satsave.txt");
    indata->svnew = 1;
    view->vFileSave();
    const QString saved = dataFile("satsave.txt");
    QCOMPARE(sp->boxes.last().text, "Saved on File " + saved);
    const std::string block = readFile(saved.toStdString());
    QVERIFY(block.find(passLines(outdata)[0]) != std::string::npos);
    QCOMPARE(indata->filsav, 0);
    // A save file that cannot be written says so and never claims success.
    std::snprintf(indata->savnm, FILENAME_SIZE, "*no/such/dir/s.txt");
    sp->boxes.clear();
    view->vFileSave();
    QCOMPARE(sp->boxes.size(), 1);
    QCOMPARE(sp->boxes.last().text, "*** Problems with the output file\n" +
                                        dataFile("no/such/dir/s.txt") +
                                        "\nNo such file or directory");
    // A cancelled distance question: nothing written, nothing said, the kind restored.
    indata->occflg = 1;
    sp->boxes.clear();
    sp->answer(QVariant());
    view->vFileSave();
    QCOMPARE(sp->of("inform").size(), 0);
    QCOMPARE(indata->iridflg, 0);
    QCOMPARE(indata->filsav, 0);
    // Nothing selected.
    indata->satnr = 0;
    indata->occflg = 0;
    view->vFileSave();
    QCOMPARE(sp->boxes.last().text, QString("*** No Satellite Selected ***"));
  }
  // TLE save: the written file against the committed one, which python3-sgp4
  // parsed back (tests/data/gui/tlesave-sgp4.csv) to the slots' elements.
  void tleSave() {
    startOn("passes.tle", {"ISS (ZARYA)", "NOAA 19", "MOLNIYA 1-53", "GOES 16", "IRIDIUM 73 [-]"});
    QCOMPARE(indata->satnr, 5);
    std::snprintf(indata->tlsnm, FILENAME_SIZE, "*saved.tle");
    indata->tsnew = 1;
    view->vTLESave();
    const QString saved = dataFile("saved.tle");
    QCOMPARE(sp->boxes.last().text, "TLE's saved on file " + saved);
    const std::string written = readFile(saved.toStdString());
    const QByteArray golden = qgetenv("VORLIX_TLESAVE_GOLDEN");
    if (!golden.isEmpty()) writeFile(golden.toStdString(), written);
    QCOMPARE(written, readFile(VORLIX_TEST_DATA "/gui/tlesave.tle"));
    QFile csv(VORLIX_TEST_DATA "/gui/tlesave-sgp4.csv");
    QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    int i = 0;
    while (!csv.atEnd()) {
      const QString line = QString::fromLatin1(csv.readLine()).trimmed();
      if (line.startsWith('#') || line.startsWith("norad")) continue;
      const QStringList f = line.split(',');
      QCOMPARE(f.size(), 10);
      QVERIFY(i < indata->satnr);
      QCOMPARE(f[0].toInt(), indata->norad[i]);
      const double epoch = f[1].toDouble() + f[2].toDouble();  // MJD, whole and fraction
      QVERIFY(std::fabs(epoch - indata->epoch[i]) < 1e-8);
      QVERIFY(std::fabs(f[3].toDouble() - indata->inc[i]) < 1e-4);
      QVERIFY(std::fabs(f[4].toDouble() - indata->ra[i]) < 1e-4);
      QVERIFY(std::fabs(f[5].toDouble() - indata->ecc[i]) < 1e-7);
      QVERIFY(std::fabs(f[6].toDouble() - indata->aper[i]) < 1e-4);
      QVERIFY(std::fabs(f[7].toDouble() - indata->m0[i]) < 1e-4);
      QVERIFY(std::fabs(f[8].toDouble() - indata->mnmot[i]) < 1e-8);
      QVERIFY(std::fabs(f[9].toDouble() - indata->bstar[i]) <= 1e-4 * std::fabs(indata->bstar[i]) + 1e-12);
      ++i;
    }
    QCOMPARE(i, indata->satnr);
  }

  void tleSaveCodes_data() {
    QTest::addColumn<QString>("name");   // relative to the program folder
    QTest::addColumn<int>("norad");      // of slot 0; 0 = keep
    QTest::addColumn<QString>("text");   // start of the box's text
    QTest::addColumn<QString>("title");
    QTest::newRow("missing folder") << "no/such/dir/x.tle" << 0
        << "*** ERROR *** while opening or writing TLE Save File\n*** Unable to open" << "TLE File Save";
    QTest::newRow("a folder as the name") << "." << 0
        << "*** ERROR *** while opening or writing TLE Save File\n*** Unable to open" << "TLE File Save";
    QTest::newRow("number too big") << "n.tle" << 340000 << "*** ISS (ZARYA)" << "TLE File Save";
  }
  void tleSaveCodes() {
    QFETCH(QString, name);
    QFETCH(int, norad);
    QFETCH(QString, text);
    QFETCH(QString, title);
    startOn("passes.tle", {"ISS (ZARYA)"});
    const QString full = fx->appDir() + "/" + name;
    std::snprintf(indata->tlsnm, FILENAME_SIZE, "%s", QFile::encodeName(full).constData());
    indata->tsnew = 1;
    if (norad) indata->norad[0] = norad;
    view->vTLESave();
    QCOMPARE(sp->boxes.size(), 1);
    QCOMPARE(sp->boxes.last().title, title);
    QVERIFY2(sp->boxes.last().text.startsWith(text), qPrintable(sp->boxes.last().text));
    QVERIFY(!QFileInfo(dataFile("n.tle")).exists());
    indata->satnr = 0;
    view->vTLESave();
    QCOMPARE(sp->boxes.last().text, QString("*** No Satellite Selected ***"));
  }

  // The TLE save file's default name resolves beside the element file: with
  // the element file named vorlix.tle, Save TLE would write the selection
  // over the catalogue. Refused by any name, before anything is opened, and
  // the box says why.
  void tleSaveNeverReplacesTheElementFile_data() {
    QTest::addColumn<QString>("name");  // tlsnm
    QTest::addColumn<int>("fresh");     // tsnew
    QTest::newRow("default name, new") << "*vorlix.tle" << 1;
    QTest::newRow("default name, appended") << "*vorlix.tle" << 0;
    QTest::newRow("a link") << "link.tle" << 1;
    QTest::newRow("a relative name") << "./vorlix.tle" << 0;
  }
  void tleSaveNeverReplacesTheElementFile() {
    QFETCH(QString, name);
    QFETCH(int, fresh);
    startOn("passes.tle", {"ISS (ZARYA)", "NOAA 19"}, "vorlix.tle");
    QCOMPARE(indata->satnr, 2);
    QVERIFY(QFile::link("vorlix.tle", dataFile("link.tle")));
    const std::string before = readFile(dataFile("vorlix.tle").toStdString());
    const support::Names files = support::DirNames(fx->appDir().toStdString());
    std::snprintf(indata->tlsnm, FILENAME_SIZE, "%s", qPrintable(name));
    indata->tsnew = fresh;
    view->vTLESave();
    QCOMPARE(sp->boxes.size(), 1);
    QCOMPARE(sp->boxes.last().title, QString("TLE File Save"));
    QCOMPARE(sp->boxes.last().text,
             QString("*** The TLE save file is the element file: nothing saved ***"));
    QCOMPARE(readFile(dataFile("vorlix.tle").toStdString()), before);
    QCOMPARE(support::DirNames(fx->appDir().toStdString()), files);
    QCOMPARE(indata->tsnew, fresh);
  }

  // A character device or a FIFO named as the save file or the TLE save
  // file keeps its type: a device is written and the box says saved; a FIFO
  // that nobody reads is refused and the box says why. Nothing is left
  // beside them.
  void devicesAndFifos_data() {
    QTest::addColumn<bool>("tle");   // Save TLE, else File > Save
    QTest::addColumn<int>("fresh");  // svnew or tsnew
    QTest::addColumn<bool>("fifo");  // else a character device
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");  // %1: the target's name, "target"
    const QString saved = "Saved on File %1";
    const QString tleSaved = "TLE's saved on file %1";
    const QString noReader = "*** Problems with the output file\n%1\na FIFO that nobody reads";
    const QString tleNoReader =
        "*** ERROR *** while opening or writing TLE Save File\n*** Unable to open TLE save file "
        "%1: a FIFO that nobody reads ***";
    QTest::newRow("save, new, device") << false << 1 << false << "Vorlix" << saved;
    QTest::newRow("save, appended, device") << false << 0 << false << "Vorlix" << saved;
    QTest::newRow("save, new, FIFO") << false << 1 << true << "Save File" << noReader;
    QTest::newRow("save, appended, FIFO") << false << 0 << true << "Save File" << noReader;
    QTest::newRow("TLE, new, device") << true << 1 << false << "Vorlix" << tleSaved;
    QTest::newRow("TLE, appended, device") << true << 0 << false << "Vorlix" << tleSaved;
    QTest::newRow("TLE, new, FIFO") << true << 1 << true << "TLE File Save" << tleNoReader;
    QTest::newRow("TLE, appended, FIFO") << true << 0 << true << "TLE File Save" << tleNoReader;
  }
  void devicesAndFifos() {
    QFETCH(bool, tle);
    QFETCH(int, fresh);
    QFETCH(bool, fifo);
    QFETCH(QString, title);
    QFETCH(QString, text);
    startOn("passes.tle", {"ISS (ZARYA)"});
    indata->dur = 0.1;
    // By its name in the working directory, the program's folder: the
    // engine's line then holds the name and the reason.
    const QString target = "target";
    const QByteArray path = QFile::encodeName(fx->path(target));
    QCOMPARE(QDir::currentPath(), fx->appDir());
    // A node of its own (a device like the null device, made as root).
    QVERIFY2(support::MakeNode(path.toStdString(), fifo ? 'p' : 'c'), std::strerror(errno));
    const support::Names files = support::DirNames(fx->appDir().toStdString());
    if (tle) {
      std::snprintf(indata->tlsnm, FILENAME_SIZE, "%s", qPrintable(target));
      indata->tsnew = fresh;
      view->vTLESave();
    } else {
      std::snprintf(indata->savnm, FILENAME_SIZE, "%s", qPrintable(target));
      indata->svnew = fresh;
      view->vFileSave();
    }
    QCOMPARE(sp->boxes.size(), 1);
    QCOMPARE(sp->boxes.last().title, title);
    QCOMPARE(sp->boxes.last().text, text.contains("%1") ? text.arg(target) : text);
    QCOMPARE(support::NodeType(path.toStdString()), mode_t(fifo ? S_IFIFO : S_IFCHR));
    QCOMPARE(support::DirNames(fx->appDir().toStdString()), files);
    // Saved: the next save adds; refused: the next one still starts anew.
    QCOMPARE(tle ? indata->tsnew : indata->svnew, fifo ? fresh : 0);
  }

  // A pass longer than a listing takes (a geostationary satellite overhead
  // for half a day): the viewer and the saved block stop at their limits and
  // say so, naming the time of their last line as that line shows it in
  // each step's form, and the box does not pass the block off as the whole
  // pass.
  void passDetailsCut_data() {
    QTest::addColumn<double>("step");  // s
    QTest::newRow("a second") << 1.0;
    QTest::newRow("half a second") << 0.5;
    QTest::newRow("a minute") << 60.0;
  }
  void passDetailsCut() {
    QFETCH(double, step);
    startOn("passes.tle", {"GOES 16"});
    indata->lat = 38.90, indata->lng = -77.04, indata->height = 50.0;
    indata->dur = 0.5;
    indata->tstep = step == 60.0 ? 1.0 / 1440.0 : step / 86400.0;
    std::snprintf(indata->savnm, FILENAME_SIZE, "*satsave.txt");
    indata->svnew = 1;
    view->vCalcAOS();
    QCOMPARE(indata->npass, 1);
    QString shown;
    sp->onExec([&shown](QDialog& d) {
      shown = d.findChild<QTextEdit*>("passEdit")->toPlainText();
      click(d, "saveButton");
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(20, view->epos[0] + 6));
    const QString saved = QString::fromLatin1(
        QByteArray::fromStdString(readFile(dataFile("satsave.txt").toStdString())));
    // The step lines of a listing (their time stamps "MMM DD  HH:MM",
    // "MMM DD  HH:MM:SS" or "MMM DD  HH:MM:SS.S"), and the time the note
    // after them names.
    static const QRegularExpression stamp(
        "^([A-Z]{3} [ 0-9][0-9] +[0-9]+:[0-9]{2}(?::[ 0-9][0-9]\\.[0-9]|:[0-9]{2})?) ");
    const auto check = [](const QString& text, int limit, const QString& frame) {
      const QStringList lines = text.split('\n');
      const QString head = frame + " Pass details cut after " + QString::number(limit) +
                           " lines: the last line is at ";
      int steps = 0, note = -1, last = -1;
      QString lastStamp;
      for (int k = 0; k < lines.size(); ++k) {
        const QRegularExpressionMatch m = stamp.match(lines[k]);
        if (m.hasMatch()) ++steps, last = k, lastStamp = m.captured(1);
        if (lines[k].startsWith(head)) note = k;
      }
      QCOMPARE(steps, limit);
      QVERIFY2(note > last, qPrintable(text.right(600)));
      QCOMPARE(lines[note], head + lastStamp.simplified() + " " + frame);
    };
    check(shown, 6250, "***");
    QVERIFY(!QTest::currentTestFailed());
    check(saved, 16250, "+++");
    QVERIFY(!QTest::currentTestFailed());
    const QString last = saved.section("the last line is at ", 1).section(" +++", 0, 0);
    QCOMPARE(sp->boxes.last().text,
             "Saved on File " + dataFile("satsave.txt") +
                 "\n\n*** Pass details cut after 16250 lines: the last line is at " + last +
                 " ***");
  }

  // The all-satellite list of the window equals the engine's list for the
  // same record, sorted by time.
  void allSatellites() {
    startOn("catalogue-2018.tle", {});
    indata->dur = 0.25;
    std::snprintf(indata->savnm, FILENAME_SIZE, "*all.txt");
    indata->svnew = 1;
    auto copy = std::make_unique<WinpData>(*indata);
    std::snprintf(copy->savnm, FILENAME_SIZE, "%s", QFile::encodeName(dataFile("engine.txt")).constData());
    QCOMPARE(AllSatAos(copy.get()), ALLSAT_DONE);
    view->vAllSat();
    const QString saved = dataFile("all.txt");
    QCOMPARE(sp->boxes.last().title, QString("Vorlix"));
    QCOMPARE(sp->boxes.last().text, "List of passes saved on file " + saved);
    const QStringList mine = QString::fromStdString(readFile(saved.toStdString())).split('\n');
    const QStringList engine =
        QString::fromStdString(readFile(dataFile("engine.txt").toStdString())).split('\n');
    QCOMPARE(mine.size(), engine.size());
    QVERIFY(mine.size() > 50);
    // Lines after the header: same passes, in time order.
    int listed = 0;
    QString last;
    for (int k = 0; k < mine.size(); ++k) {
      if (mine[k].contains("saved") || mine[k].contains(".txt")) continue;  // header names the file
      QCOMPARE(mine[k], engine[k]);
      static const QRegularExpression pass("^[A-Z]{3} [ 0-9][0-9] +[0-9]+:[0-9]{2}:[0-9]{2} ");
      if (pass.match(mine[k]).hasMatch()) {
        QVERIFY2(mine[k].left(16) >= last, qPrintable(mine[k]));
        last = mine[k].left(16);
        ++listed;
      }
    }
    QVERIFY(listed > 20);
  }

  // The disk holds the list but not the sort's copy (a file-size limit
  // between the two: a few satellites with many passes each, whose sorted
  // list is longer by its blank lines): the box says that the list was saved
  // unsorted, and why.
  void allSatellitesSavedUnsorted() {
    startOn("passes.tle", {});
    std::snprintf(indata->savnm, FILENAME_SIZE, "*all.txt");
    indata->svnew = 1;
    // The sorted list's length, under a name of the same length.
    auto copy = std::make_unique<WinpData>(*indata);
    std::snprintf(copy->savnm, FILENAME_SIZE, "%s", QFile::encodeName(dataFile("srt.txt")).constData());
    QCOMPARE(AllSatAos(copy.get()), ALLSAT_DONE);
    const size_t sorted = readFile(dataFile("srt.txt").toStdString()).size();
    {
      support::FileSizeLimit limit(sorted - 1);
      QVERIFY(limit.ok());
      view->vAllSat();
    }
    const QString saved = dataFile("all.txt");
    QCOMPARE(sp->boxes.size(), 1);
    QCOMPARE(sp->boxes.last().title, QString("Vorlix"));
    QCOMPARE(sp->boxes.last().text,
             "List of passes saved on file " + saved +
                 " unsorted, grouped by satellite: it could not be put in time order (" +
                 QString::fromLocal8Bit(std::strerror(EFBIG)) + ").");
    const std::string grouped = readFile(saved.toStdString());
    QVERIFY(grouped.size() > 1000 && grouped.size() < sorted);
    QCOMPARE(indata->svnew, 0);
  }

  // A save file with a second name is written over in place: when only the
  // sync after its cut fails, the list is saved, and the box says what was
  // not synced (no folder was touched).
  void allSatellitesInPlaceCutUnsynced() {
    startOn("passes.tle", {});
    indata->dur = 0.5;
    std::snprintf(indata->savnm, FILENAME_SIZE, "*all.txt");
    const QString saved = dataFile("all.txt");
    writeFile(saved.toStdString(), std::string(1 << 20, 'o'));  // longer than the list
    QVERIFY(::link(QFile::encodeName(saved).constData(),
                   QFile::encodeName(dataFile("other name")).constData()) == 0);
    indata->svnew = 1;
    {
      const support::FailingSync failing(S_IFREG, 1, 1);  // the sync after the cut
      view->vAllSat();
    }
    QCOMPARE(sp->boxes.size(), 1);
    QCOMPARE(sp->boxes.last().title, QString("Vorlix"));
    QCOMPARE(sp->boxes.last().text,
             "List of passes saved on file " + saved +
                 "\n\n*** The save file holds the new content, but its new length could not be "
                 "synced to the disk ***");
    const std::string list = readFile(saved.toStdString());
    QVERIFY(list.size() > 100 && list.size() < (1u << 20));
    QCOMPARE(indata->svnew, 0);
  }

  // The sort writes a save file with a second name over in place; when that
  // fails, and so does putting its old content back, the box says that the
  // save file may be damaged, never that the list was saved.
  void allSatellitesDamagedSaveFile() {
    startOn("passes.tle", {});
    indata->dur = 0.5;
    std::snprintf(indata->savnm, FILENAME_SIZE, "*all.txt");
    const QString saved = dataFile("all.txt");
    writeFile(saved.toStdString(), "earlier results\n");
    QVERIFY(::link(QFile::encodeName(saved).constData(),
                   QFile::encodeName(dataFile("other name")).constData()) == 0);
    indata->svnew = 0;
    {
      // The appended list is synced; every sync of the sort's write-back fails.
      const support::FailingSync failing(S_IFREG, -1, 1);
      view->vAllSat();
    }
    QCOMPARE(sp->boxes.size(), 1);
    QCOMPARE(sp->boxes.last().title, QString("All Passes"));
    QCOMPARE(sp->boxes.last().text,
             "*** Problems with the output file\n" + saved +
                 "\nThe list could not be put in time order, and its old content could not be "
                 "put back: the file may be damaged.");
  }

  void allSatelliteCodes() {
    startOn("passes.tle", {});
    indata->dur = 0.05;
    // 1: the save file cannot be written
    std::snprintf(indata->savnm, FILENAME_SIZE, "*no/such/dir/all.txt");
    view->vAllSat();
    QCOMPARE(sp->boxes.last().title, QString("All Passes"));
    QCOMPARE(sp->boxes.last().text, "*** Problems with the output file\n" +
                                        dataFile("no/such/dir/all.txt") +
                                        "\nNo such file or directory");
    // 2: the TLE file is gone
    std::snprintf(indata->savnm, FILENAME_SIZE, "*all.txt");
    QFile::remove(dataFile("passes.tle"));
    view->vAllSat();
    QCOMPARE(sp->boxes.last().text, QString("*** Problems with the input file"));
    // -1: an occultation search with distance 0
    indata->occflg = 3;
    sp->answer(0.0);
    view->vAllSat();
    QCOMPARE(sp->boxes.last().text, QString("*** Need distance > 0 for occultations or flares ***"));
    QCOMPARE(indata->iridflg, 0);
    QCOMPARE(indata->mxdist, 0.0);
    // a save name that would not fit its field once resolved: refused with a
    // message, the field as it was, nothing computed
    indata->occflg = 0;
    const QByteArray longName = "*" + QByteArray(100, 'x');
    std::snprintf(indata->savnm, FILENAME_SIZE, "%s", longName.constData());
    view->vAllSat();
    QVERIFY(sp->boxes.last().text.startsWith("File name too long"));
    QCOMPARE(QByteArray(indata->savnm), longName);
    view->vOrbitTrack();
    QVERIFY(sp->boxes.last().text.startsWith("File name too long"));
    QCOMPARE(QByteArray(indata->savnm), longName);
    std::snprintf(indata->savnm, FILENAME_SIZE, "*all.txt");
    indata->occflg = 3;
    // cancelled question: nothing said, the kind back
    const int informed = sp->of("inform").size();
    sp->answer(QVariant());
    view->vAllSat();
    QCOMPARE(sp->of("inform").size(), informed);
    QCOMPARE(indata->iridflg, 0);
  }

  // Files the user write-protected are kept, byte for byte and mode, and
  // every command that would write them says it could not, although the
  // folder would allow a rename over them (run as an ordinary user, in a
  // process of its own).
  void writeProtectedFilesKept() {
    if (!support::InOwnProcess()) {
      const support::OwnProcessRun run = support::RunInOwnProcess(QTest::currentTestFunction());
      QVERIFY2(run.passed, qPrintable(run.output));
      return;
    }
    startOn("passes.tle", {"ISS (ZARYA)"});
    indata->dur = 0.05;
    const char* const names[] = {"satsave.txt", "saved.tle", "vorlix.cfg"};
    for (const char* n : names) {
      fx->writeFile(n, "kept\n");
      QCOMPARE(chmod(QFile::encodeName(dataFile(n)).constData(), 0444), 0);
    }
    for (const QString& dir : {fx->appDir() + "/..", fx->appDir()})
      QCOMPARE(chmod(QFile::encodeName(dir).constData(), 0777), 0);
    std::snprintf(indata->savnm, FILENAME_SIZE, "*satsave.txt");
    std::snprintf(indata->tlsnm, FILENAME_SIZE, "*saved.tle");
    indata->tsnew = 1;
    const QString problem =
        "*** Problems with the output file\n" + dataFile("satsave.txt") + "\nPermission denied";
    {
      support::OrdinaryUser user;
      QVERIFY(user.ok());
      QVERIFY(geteuid() != 0);
      for (int fresh : {1, 0}) {
        indata->svnew = fresh;
        view->vFileSave();
        QCOMPARE(sp->boxes.last().text, problem);
        indata->svnew = fresh;
        view->vAllSat();
        QCOMPARE(sp->boxes.last().text, problem);
      }
      sp->answer(true);  // replace what the file holds
      view->vOrbitTrack();
      QCOMPARE(sp->boxes.last().text, problem);
      view->vTLESave();
      QVERIFY2(sp->boxes.last().text.startsWith("*** ERROR *** while opening"),
               qPrintable(sp->boxes.last().text));
      QVERIFY(view->vQuit() != 0);
    }
    for (const char* n : names) {
      QCOMPARE(readFile(dataFile(n).toStdString()), std::string("kept\n"));
      struct stat st;
      QCOMPARE(stat(QFile::encodeName(dataFile(n)).constData(), &st), 0);
      QCOMPARE(st.st_mode & 07777, 0444u);
    }
  }

  // The window's selection is the engine's for the same moment: the clock
  // stands at 2018-01-21 03:00 UT, in the catalogue's week, for both.
  void nextSatellites() {
    startOn("catalogue-2018.tle", {});
    Keep<std::time_t (*)()> clock(sysclock, [] { return std::time_t(1516503600); });
    indata->rtoff = 0.0;
    indata->iridflg = 3;
    auto chosen = [](const WinpData& d) {
      QList<int> v;
      for (int i = 0; i < d.satnr; ++i) v << d.norad[i];
      return v;
    };
    auto engine = std::make_unique<WinpData>(*indata);
    engine->iridflg = 0;
    const int n = Nxt4Pass(engine.get());
    QVERIFY(n > 0);
    const int mine = view->vNextSat();
    QCOMPARE(mine, n);
    QCOMPARE(chosen(*indata), chosen(*engine));
    QCOMPARE(indata->satnr, n);
    QCOMPARE(indata->prs, 0);
    QCOMPARE(indata->iridflg, 3);  // searched for passes, the kind put back
  }

  // The box of a track says how many of its steps had no position: some (the
  // ISS of the shipped 2009 elements coming down in August 2012) or all (the
  // same elements in 2017). With a position at every step it is the usual box
  // (orbitTrack).
  void orbitTrackPositions_data() {
    QTest::addColumn<QString>("tle");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("said");  // %1: the file
    QTest::newRow("some steps") << "lists/visual-2009.tle" << 2012 << 8 << 8 << 13
                                << "Track saved on file %1\n\n*** No position at 13 of 120 "
                                   "steps: their lines read \"No Position\" ***";
    QTest::newRow("no step") << "lists/visual-2009.tle" << 2017 << 11 << 11 << 0
                             << "*** No position at any of the 120 steps ***\nFile %1 holds "
                                "only their times, marked \"No Position\".";
  }
  void orbitTrackPositions() {
    QFETCH(QString, tle);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(QString, said);
    startOn(tle, {"ISS (ZARYA)"});
    indata->year = year, indata->month = month, indata->day = day, indata->hour = hour;
    indata->dur = 2.0 / 24;
    indata->tstep = 1.0 / 1440;
    std::snprintf(indata->savnm, FILENAME_SIZE, "*track.txt");
    view->vOrbitTrack();
    QCOMPARE(sp->boxes.last().kind, QString("inform"));
    QCOMPARE(sp->boxes.last().text, said.arg(dataFile("track.txt")));
    QVERIFY(QFileInfo(dataFile("track.txt")).size() > 2000);
  }

  void orbitTrack() {
    startOn("passes.tle", {"ISS (ZARYA)"});
    indata->dur = 0.1;
    std::snprintf(indata->savnm, FILENAME_SIZE, "*track.txt");
    view->vOrbitTrack();
    QCOMPARE(sp->boxes.last().text, "Track saved on file " + dataFile("track.txt"));
    QVERIFY(QFileInfo(dataFile("track.txt")).size() > 1000);
    std::snprintf(indata->savnm, FILENAME_SIZE, "*no/dir/track.txt");
    view->vOrbitTrack();
    QCOMPARE(sp->boxes.last().title, QString("Save Orbit Track"));
    QCOMPARE(sp->boxes.last().text, "*** Problems with the output file\n" +
                                        dataFile("no/dir/track.txt") +
                                        "\nNo such file or directory");
  }

  // A track longer than the file takes says it was cut, and at which time
  // stamp its last line stands.
  void orbitTrackCut() {
    startOn("passes.tle", {"ISS (ZARYA)"});
    indata->dur = 1.0;
    indata->tstep = 0.1 / 86400.0;
    std::snprintf(indata->savnm, FILENAME_SIZE, "*track.txt");
    view->vOrbitTrack();
    QFile f(dataFile("track.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QVERIFY(lines.size() > 3);
    QVERIFY(lines[lines.size() - 2].startsWith("+++"));
    const QString last = QString::fromLatin1(lines[lines.size() - 3].left(16)).simplified();
    QCOMPARE(sp->boxes.last().text,
             "Track saved on file " + dataFile("track.txt") +
                 "\n\n*** Track cut after 200000 lines: its last line is at " + last +
                 " ***");
  }

  // With no satellite selected, every command that writes the prime slot's
  // track or details says so and leaves the save file as it was.
  void slotWritersWithoutSatellite_data() {
    QTest::addColumn<int>("command");  // 0 orbit track, 1 pass details Save, 2 G-Track
    QTest::newRow("orbit track") << 0;
    QTest::newRow("pass details") << 1;
    QTest::newRow("g-track") << 2;
  }
  void slotWritersWithoutSatellite() {
    QFETCH(int, command);
    startOn("passes.tle", {});
    QCOMPARE(indata->satnr, 0);
    indata->dur = 0.1;
    const QByteArray kept = "A SAVE FILE THE USER KEEPS\n";
    fx->writeFile("satsave.txt", kept);
    std::snprintf(indata->savnm, FILENAME_SIZE, "*satsave.txt");
    indata->svnew = 1;
    if (command == 0)
      view->vOrbitTrack();
    else
      vsSavePassDt(command);
    QCOMPARE(sp->boxes.size(), 1);
    QCOMPARE(sp->boxes.last().title, QString("Vorlix"));
    QCOMPARE(sp->boxes.last().text, QString("*** No Satellite Selected ***"));
    QCOMPARE(QByteArray::fromStdString(readFile(dataFile("satsave.txt").toStdString())), kept);
  }

  // The orbit track starts the save file anew; what is saved next is added
  // to it, not written over it.
  void saveAfterOrbitTrackAppends_data() {
    QTest::addColumn<QString>("button");  // of the pass details; empty: File > Save
    QTest::addColumn<QString>("mark");    // a text only that save writes
    QTest::newRow("g-track") << "gtrackButton" << "_____";
    QTest::newRow("pass details") << "saveButton" << "Apparent Pole";
    QTest::newRow("file save") << "" << "Year:";
  }
  void saveAfterOrbitTrackAppends() {
    QFETCH(QString, button);
    QFETCH(QString, mark);
    startOn("passes.tle", {"ISS (ZARYA)"});
    indata->dur = 0.1;
    fx->writeFile("satsave.txt", "AN OLD SAVE FILE\n");
    std::snprintf(indata->savnm, FILENAME_SIZE, "*satsave.txt");
    indata->svnew = 1;
    sp->answer(true);  // replace the old file
    view->vOrbitTrack();
    const std::string track = readFile(dataFile("satsave.txt").toStdString());
    QVERIFY(track.find("AN OLD SAVE FILE") == std::string::npos);
    QVERIFY(track.size() > 1000);
    if (button.isEmpty()) {
      view->vFileSave();
    } else {
      view->vCalcAOS();
      sp->onExec([button](QDialog& d) {
        click(d, qPrintable(button));
        return int(QDialog::Accepted);
      });
      QTest::mouseClick(view, Qt::RightButton, {}, QPoint(20, view->epos[0] + 6));
    }
    QCOMPARE(sp->boxes.last().text, "Saved on File " + dataFile("satsave.txt"));
    const std::string both = readFile(dataFile("satsave.txt").toStdString());
    QCOMPARE(both.substr(0, track.size()), track);
    QVERIFY(both.size() > track.size());
    QVERIFY(both.find(mark.toStdString(), track.size()) != std::string::npos);
  }

  // Earlier saves are never dropped without a word: a track, which starts
  // the save file anew, asks first when the file holds something, and
  // Cancel leaves it as it was.
  void orbitTrackAsksBeforeReplacingEarlierSaves() {
    startOn("passes.tle", {"ISS (ZARYA)"});
    indata->dur = 0.1;
    std::snprintf(indata->savnm, FILENAME_SIZE, "*satsave.txt");
    indata->svnew = 1;
    view->vFileSave();
    view->vFileSave();
    const QString file = dataFile("satsave.txt");
    const std::string earlier = readFile(file.toStdString());
    const int lines = static_cast<int>(std::count(earlier.begin(), earlier.end(), '\n'));
    QVERIFY(lines > 20);
    const QString asked = QString("File %1 holds %2 lines of earlier saves.\nThe orbit track "
                                  "starts the file anew and replaces them.")
                              .arg(file)
                              .arg(lines);
    sp->boxes.clear();
    sp->answer(false);
    view->vOrbitTrack();
    QCOMPARE(sp->boxes.size(), 1);
    QCOMPARE(sp->boxes[0].kind, QString("confirm"));
    QCOMPARE(sp->boxes[0].title, QString("Save Orbit Track"));
    QCOMPARE(sp->boxes[0].text, asked);
    QCOMPARE(readFile(file.toStdString()), earlier);
    sp->answer(true);
    view->vOrbitTrack();
    QCOMPARE(sp->boxes.size(), 3);
    QCOMPARE(sp->boxes[1].text, asked);
    QCOMPARE(sp->boxes[2].text, "Track saved on file " + file);
    const std::string track = readFile(file.toStdString());
    QVERIFY(track.size() > 1000);
    QVERIFY(track.find("Geographic Location") == std::string::npos);
    // An empty file or none: nothing to lose, nothing asked.
    for (bool empty : {true, false}) {
      if (empty)
        fx->writeFile("satsave.txt", QByteArray());
      else
        QVERIFY(QFile::remove(file));
      sp->boxes.clear();
      view->vOrbitTrack();
      QCOMPARE(sp->boxes.size(), 1);
      QCOMPARE(sp->boxes[0].text, "Track saved on file " + file);
      QCOMPARE(readFile(file.toStdString()), track);
    }
  }

  // File > Save writes the prime satellite's list; when the screen shows
  // another list, its box says what it wrote.
  void fileSaveSaysWhatItWrote() {
    startOn("passes.tle", {"ISS (ZARYA)", "NOAA 19"});
    fx->copyData("passes.tle", "iridium.txt");
    indata->dur = 0.5;
    std::snprintf(indata->savnm, FILENAME_SIZE, "*satsave.txt");
    indata->svnew = 1;
    const QString file = dataFile("satsave.txt");
    const QString iss = "ISS (ZARYA)";
    // the list shown is the one written
    view->vCalcAOS();
    view->vFileSave();
    QCOMPARE(sp->boxes.last().text, "Saved on File " + file);
    // a digit key made another satellite prime
    view->keyPress(2);
    view->vFileSave();
    QCOMPARE(sp->boxes.last().text,
             "Saved on File " + file +
                 "\n\nIt received the pass list of NOAA 19, the prime satellite, not that of " +
                 iss + " shown.");
    // two sets of one name (rocket bodies, debris): their numbers tell them apart
    {
      Keep<char[SATNAME_SIZE]> name(indata->satname[1]);
      std::snprintf(indata->satname[1], SATNAME_SIZE, "%s", "ISS (ZARYA)");
      view->vFileSave();
      QCOMPARE(sp->boxes.last().text,
               QString("Saved on File %1\n\nIt received the pass list of ISS (ZARYA) (NORAD# %2), "
                       "the prime satellite, not that of ISS (ZARYA) (NORAD# %3) shown.")
                   .arg(file)
                   .arg(indata->norad[1])
                   .arg(indata->norad[0]));
    }
    // the Iridium flare list shown
    view->keyPress(1);
    sp->fillAndAccept({{"magEdit", "2"}, {"opsBox", "0"}, {"solpBox", "0"}});
    view->vIridium();
    QCOMPARE(indata->dspst, 0);
    view->vFileSave();
    QCOMPARE(sp->boxes.last().text,
             "Saved on File " + file + "\n\nIt received the pass list of " + iss +
                 ", the prime satellite, not the Iridium flares shown: their list is in " +
                 dataFile("iridiumf.doc") + ".");
    // no list on the screen: nothing to add
    view->vRefresh();
    view->vFileSave();
    QCOMPARE(sp->boxes.last().text, "Saved on File " + file);
  }

  // The Iridium commands put back every setting they change for their run,
  // cancelled or not, and leave no file of their own behind.
  void iridium() {
    startOn("passes.tle", {"ISS (ZARYA)"});
    fx->copyData("passes.tle", "iridium.txt");
    indata->dur = 0.5;
    std::snprintf(indata->savnm, FILENAME_SIZE, "*satsave.txt");
    std::snprintf(indata->tlsnm, FILENAME_SIZE, "*vorlix.tle");
    indata->svnew = 0;
    indata->occflg = 2, indata->occra = 12.5, indata->occdec = 3.25, indata->chlen = 2.0;
    indata->flarflg = 0, indata->flarmod = -1, indata->flaryst = 1;
    const WinpData before = *indata;
    auto same = [&before]() {
      return std::memcmp(indata->savnm, before.savnm, FILENAME_SIZE) == 0 &&
             std::memcmp(indata->tlenm, before.tlenm, FILENAME_SIZE) == 0 &&
             std::memcmp(indata->tlsnm, before.tlsnm, FILENAME_SIZE) == 0 &&
             indata->svnew == before.svnew && indata->iridflg == before.iridflg &&
             indata->occflg == before.occflg && indata->occra == before.occra &&
             indata->occdec == before.occdec && indata->chlen == before.chlen &&
             indata->flarflg == before.flarflg && indata->flarmod == before.flarmod &&
             indata->flaryst == before.flaryst && indata->flrmgf == before.flrmgf && !indata->irrun;
    };
    sp->reject();
    view->vIridium();
    QVERIFY(same());
    sp->fillAndAccept({{"magEdit", "2"}, {"opsBox", "0"}, {"solpBox", "0"}});
    view->vIridium();
    QVERIFY(same());
    QVERIFY(QFileInfo(dataFile("iridiumf.doc")).exists());
    shot(view->textPixmap(), "iridium-list.png");
    // The pass list in the Iridium kind lists through a temporary file.
    indata->iridflg = 3;
    const QStringList tmpBefore = QDir::temp().entryList({"vorlix-flares-*"});
    sp->fillAndAccept({{"magEdit", "2"}});
    view->vCalcAOS();
    QCOMPARE(QDir::temp().entryList({"vorlix-flares-*"}), tmpBefore);
    QCOMPARE(indata->iridflg, 3);
    QCOMPARE(QString(indata->savnm), QString(before.savnm));
    QCOMPARE(indata->svnew, 0);
  }

  // iridiumf.doc is a device (a null device of the test's own, made as
  // root): the list goes into it, no box passes it off as unsorted, and the
  // page says where the list went and why it is not shown.
  void iridiumIntoADevice() {
    if (geteuid() != 0) QSKIP("making a device needs root");
    startOn("passes.tle", {"ISS (ZARYA)"});
    fx->copyData("passes.tle", "iridium.txt");
    indata->dur = 0.5;
    const QString doc = dataFile("iridiumf.doc");
    QVERIFY(support::MakeNode(QFile::encodeName(doc).toStdString(), 'c'));
    sp->fillAndAccept({{"magEdit", "2"}, {"opsBox", "0"}, {"solpBox", "0"}});
    view->vIridium();
    QCOMPARE(sp->of("inform").size() + sp->of("warn").size(), 0);
    QStringList page;
    for (int k = 0; k < outdata->nlines; ++k) page << PageLineToQs(outdata, k);
    // (The title takes a second line for a long name.)
    QVERIFY2(page.join(QString()).remove(' ').contains("***IridiumFlares***writtento" +
                                                       QString(doc).remove(' ')),
             qPrintable(page.join('\n')));
    QCOMPARE(page.last(),
             " *** The list went to a device: it cannot be read back to be shown ***");
    QCOMPARE(support::NodeType(QFile::encodeName(doc).toStdString()), mode_t(S_IFCHR));
  }

  // A flare run that cannot read its TLE file says so and leaves the page as
  // it was: an older flare list in the save file is not shown as its result.
  void iridiumFailureShowsNoOldList() {
    startOn("passes.tle", {"ISS (ZARYA)"});
    fx->writeFile("iridiumf.doc", "OLD FLARE LIST FROM AN EARLIER RUN\n");
    view->vCalcAOS();
    const int lines = outdata->nlines;
    const int shown = indata->dspst;
    QVERIFY(lines > 0);
    sp->fillAndAccept({{"magEdit", "2"}});
    view->vIridium();
    QCOMPARE(sp->boxes.last().title, QString("All Passes"));
    // The box names the file it looked for, and where.
    QCOMPARE(sp->boxes.last().text,
             "*** Problems with the input file:\n" + dataFile("iridium.txt") + " not found");
    QCOMPARE(outdata->nlines, lines);
    QCOMPARE(indata->dspst, shown);
  }

  // While iridium.txt stands in as the element file, the user's own one is
  // still refused: a flare list named into it by a link leaves it as it was.
  void iridiumKeepsTheElementFile() {
    startOn("passes.tle", {"ISS (ZARYA)"});
    fx->copyData("passes.tle", "iridium.txt");
    QVERIFY(QFile::link(dataFile("passes.tle"), dataFile("iridiumf.doc")));
    const std::string elements = readFile(dataFile("passes.tle").toStdString());
    sp->fillAndAccept({{"magEdit", "2"}, {"opsBox", "0"}, {"solpBox", "0"}});
    view->vIridium();
    QCOMPARE(sp->boxes.last().title, QString("All Passes"));
    QCOMPARE(sp->boxes.last().text, "*** Problems with the output file\n" + dataFile("iridiumf.doc") +
                                         "\nthe save file is the element file " + fileText(indata->tlenm));
    QCOMPARE(readFile(dataFile("passes.tle").toStdString()), elements);
    QVERIFY(QFileInfo(dataFile("iridiumf.doc")).isSymLink());
  }
};

QTEST_MAIN(ListsTest)
#include "vorlixview_lists_test.moc"
