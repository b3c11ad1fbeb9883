// The 52 actions, the eight menus and the tool bar of the main window.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include "gui/vorlix.h"
#include "support/scriptedprompter.h"
#include "support/windowfixture.h"

namespace {

// One expected state of an action, checked field by field in table(). A null text means the text
// is not checked, which only the last row (the toolkit's What's This) uses.
struct Row {
  const char* text;
  // Parsed with QKeySequence. An empty string gives an empty sequence, so a row with "" requires
  // the action to have no shortcut at all.
  const char* shortcut;
  // True when the action must carry a non-null icon. table() ignores this field for the What's
  // This row.
  bool icon;
  // Compared exactly with the status tip, so an empty string requires an empty tip.
  const char* tip;
  // Only whether the action can be checked. Its initial check state is tested in
  // checkMarksStartCleared().
  bool checkable;
  bool enabled;  // at start
};

// In the order of VorlixApp::Act.
const Row kRows[] = {
  {"&Open TLE File...", "Ctrl+F", true, "Opens a Two Line Element file", false, true},
  {"Onl&ine TLE Update", "Ctrl+I", false, "Download of TLE files", false, true},
  {"&Save", "", true, "Saves the result of the AOS calculation", false, true},
  {"Save &as...", "", false, "Saves the result of the AOS calculations under a new filename", false, true},
  {"Save &TLE", "", false, "Saves the currently used orbit elements.", false, true},
  {"Save T&LE as...", "", false, "Saves the currently used orbit elements under a new filename", false, true},
  {"&Picture...", "", false, "", false, true},
  {"E&xit", "Ctrl+Q", false, "Quits Vorlix", false, true},
  {"&Select Satellite", "Ctrl+S", true, "Select Satellite from TLE file.", false, true},
  {"&Remove Satellite", "Ctrl+Z", false, "Removes satellites from the list of selected satellites.", false, true},
  {"&Next Satellites", "Ctrl+P", true, "Selects the next satellites which will pass the observation site.", false, true},
  {"&Date", "Ctrl+D", true, "Input date and timezone", false, true},
  {"&Location", "Ctrl+C", true, "Set the observation site.", false, true},
  {"&IERS Parameters", "", false, "Set IERS Parameters", false, true},
  {"&AOS", "Ctrl+A", true, "Calculate visibility times for passes.", false, true},
  {"All Satellite &Passes", "", false, "Calculate visibility times for passes of all satellites.", false, true},
  {"Write &Orbit Track", "Ctrl+O", false, "Write the orbit track on file.", false, true},
  {"&Iridium Flares", "", true, "Calculate Iridium Flares.", false, true},
  {"&Find Matching Sats", "", true, "Find satellites which match a particular position and time.", false, true},
  {"&Edit Orbit Elements", "Ctrl+E", true, "Edit orbit elements of selected satellite.", false, true},
  {"Delta-&V", "", false, "Perform a delta-v maneuver or continuous thrust of selected satellite.", false, true},
  {"&Launch", "Ctrl+L", false, "Calculate a launch orbit.", false, true},
  {"&Rendezvous", "", false, "Rendezvous Launch Orbit.", false, true},
  {"&Orbit Determination", "", false, "Determine a circular orbit during a pass.", false, true},
  {"&Real Time", "Ctrl+R", true, "Plot Real Time positions of selected satellites.", false, true},
  {"&Delta Time", "Ctrl+G", true, "Plot satellite trajectory over a specified time interval.", false, true},
  {"&Current Step", "Ctrl+U", false, "Current positions of selected satellites.", false, true},
  {"&Next Pass", "", true, "Jumps to the (maximum) position of the next pass.", false, true},
  {"&Last Pass", "", false, "Jumps to the (maximum) position of the last pass.", false, true},
  {"Step &Forward", "", false, "Moves one time step forward.", false, true},
  {"Step &Backward", "", false, "Moves one time step backward.", false, true},
  {"&Refresh", "", true, "Refresh the screen display", false, true},
  {"S&witch", "Ctrl+W", true, "Switch satellites", false, true},
  {"Ma&p View/Sky Map", "Ctrl+Y", true, "Specify world map or sky map parameters.", false, true},
  {"Show Last Te&xt", "Ctrl+X", false, "Switch to the last text display", false, true},
  {"Show &Names", "Ctrl+N", false, "Show satellites names next to their respective positions.", true, true},
  {"Show Pict&ure", "", false, "Show loaded picture.", true, false},
  {"&Visibility", "Ctrl+V", true, "Sets the visibility parameters for AOS calculations etc.", false, true},
  {"&Time Step", "Ctrl+T", true, "Specify the time step used for the delta time calculations", false, true},
  {"&Magnitude", "Ctrl+M", false, "Specify the parameter for the apparent magnitude of the satellite.", false, true},
  {"Font Si&ze", "", false, "Set the font size for the screen display", false, true},
  {"Enable &Left Button", "", false, "Enable left mouse button clicks for map and pass details.", true, true},
  {"Set Picture Size &25%", "", false, "", false, false},
  {"Set Picture Size &50%", "", false, "", false, false},
  {"Norm&al Size", "", false, "", false, false},
  {"Tool&bar", "", false, "Enables/disables the toolbar", true, true},
  {"&Statusbar", "", false, "Enables/disables the statusbar", true, true},
  {"&Configure System", "", false, "Configure System Parameters", false, true},
  {"&About...", "", false, "About the application", false, true},
  {"About &Qt", "", false, "Show the Qt library's About box", false, true},
  {"&Help...", "", false, "Quick help", false, true},
  {nullptr, "Shift+F1", false, "What's This?", true, true},  // the toolkit's own
};
// Ties the table to the enum at compile time. Adding or removing an action without a matching row
// stops the build, so table() can never index past kRows.
static_assert(sizeof kRows / sizeof kRows[0] == VorlixApp::ActCount, "one row per action");

// The layout as action texts, "|" for a separator.
QStringList layout(const QList<QAction*>& actions, const VorlixApp& w) {
  // Turns actions into strings so that a whole menu or tool bar compares in one QCOMPARE. The
  // What's This action becomes "?" because its text comes from the toolkit and is not fixed by
  // this table.
  QStringList r;
  for (QAction* a : actions) {
    // Separators are tested first: a separator has an empty text and would otherwise add "" to the
    // list.
    if (a->isSeparator())
      r << QStringLiteral("|");
    else if (a == w.action(VorlixApp::WhatsThis))
      r << QStringLiteral("?");
    else
      r << a->text();
  }
  return r;
}

}  // namespace

// Each private slot runs against a freshly started main window, because QtTest calls init() before
// and cleanup() after every test function.
class ActionsTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void table();
  void menus();
  void toolBar();
  void iconsAreTheToolBarsActions();
  void shortcutsAreDistinct();
  void whatsThisHasATitle();
  void whatsThisNamesTheIridiumFile();
  void helpNamesWhatTheProgramTakesAndWrites_data();
  void helpNamesWhatTheProgramTakesAndWrites();
  void enabledActionsReachTheirSlots();
  void checkMarksStartCleared();

 private:
  // Raw pointers created in init() and deleted in cleanup(). The window in w is reset first, so it
  // goes before the prompter and fixture.
  WindowFixture* fx = nullptr;
  ScriptedPrompter* sp = nullptr;
  std::unique_ptr<VorlixApp> w;
};

// The fixture writes its files before start() creates the window. The scripted prompter exists
// before any test triggers an action.
void ActionsTest::init() {
  fx = new WindowFixture;
  fx->writeStandard();
  sp = new ScriptedPrompter;
  w = fx->start();
}

// Tears down in the reverse order of init(): window, then prompter, then fixture.
void ActionsTest::cleanup() {
  w.reset();
  delete sp;
  delete fx;
}

// Walks kRows by index, so row i must describe Act(i). The "row N" message counts from one, so
// that N matches the row's place in the table.
void ActionsTest::table() {
  for (int i = 0; i < VorlixApp::ActCount; ++i) {
    const Row& r = kRows[i];
    QAction* a = w->action(VorlixApp::Act(i));
    const QByteArray where = QByteArray("row ") + QByteArray::number(i + 1);
    // Skipped for the What's This row, whose text is null.
    if (r.text) QVERIFY2(a->text() == QLatin1String(r.text), where);
    // QKeySequence("") is empty, so rows without a shortcut demand that the action have none.
    QVERIFY2(a->shortcut() == QKeySequence(QLatin1String(r.shortcut)), where);
    // The || lets the What's This row pass whatever icon the toolkit gives it.
    QVERIFY2(!a->icon().isNull() == r.icon || i == VorlixApp::WhatsThis, where);
    QVERIFY2(a->statusTip() == QLatin1String(r.tip), where);
    QVERIFY2(a->isCheckable() == r.checkable, where);
    QVERIFY2(a->isEnabled() == r.enabled, where);
  }
}

// expected[m] is menu m in order, with "|" for separators. It is matched through layout() against
// w->menu(m), while the titles are read from the menu bar's own actions.
void ActionsTest::menus() {
  const QStringList expected[8] = {
    {"&Open TLE File...", "Onl&ine TLE Update", "|", "&Save", "Save &as...", "|", "Save &TLE",
     "Save T&LE as...", "|", "&Picture...", "|", "E&xit"},
    {"&Select Satellite", "&Remove Satellite", "&Next Satellites", "|", "&Date", "&Location", "|",
     "&IERS Parameters"},
    {"&AOS", "All Satellite &Passes", "Write &Orbit Track", "|", "&Iridium Flares", "|",
     "&Find Matching Sats"},
    {"&Edit Orbit Elements", "|", "Delta-&V", "&Launch", "&Rendezvous", "|", "&Orbit Determination"},
    {"&Real Time", "&Delta Time", "&Current Step", "|", "&Next Pass", "&Last Pass", "|",
     "Step &Forward", "Step &Backward"},
    {"&Refresh", "S&witch", "|", "Ma&p View/Sky Map", "Show Last Te&xt", "Show &Names",
     "Show Pict&ure", "|", "&Visibility", "&Time Step", "&Magnitude", "|", "Font Si&ze",
     "Enable &Left Button", "|", "Set Picture Size &25%", "Set Picture Size &50%", "Norm&al Size",
     "|", "Tool&bar", "&Statusbar"},
    {"&Configure System"},
    {"&About...", "About &Qt", "|", "&Help...", "|", "?"},
  };
  const char* titles[8] = {"&File", "&Input", "&Calculate", "&Maneuver",
                           "&Plot", "&View", "&Settings", "&Help"};
  const QList<QAction*> bar = w->menuBar()->actions();
  // Exactly eight top-level menus. A missing or extra menu fails here, before any per-menu
  // comparison indexes bar[m].
  QCOMPARE(bar.size(), 8);
  for (int m = 0; m < 8; ++m) {
    QCOMPARE(bar[m]->text(), QString::fromLatin1(titles[m]));
    // For example, the Settings menu must hold only "&Configure System", and the Help menu ends
    // with "?", the What's This action.
    QCOMPARE(layout(w->menu(m)->actions(), *w), expected[m]);
  }
}

// The bar returned by operationsBar() must carry these actions in this order. The two adjacent
// separators before "?" are expected exactly as listed.
void ActionsTest::toolBar() {
  const QStringList expected = {
    "&Open TLE File...", "&Save", "|", "&Select Satellite", "&Next Satellites", "&Date",
    "&Location", "|", "&Edit Orbit Elements", "|", "&AOS", "&Iridium Flares",
    "&Find Matching Sats", "|", "&Visibility", "&Time Step", "S&witch", "|", "&Real Time",
    "&Delta Time", "&Next Pass", "|", "Ma&p View/Sky Map", "&Refresh", "|", "|", "?"};
  // The tool bar is also identified by its window title.
  QCOMPARE(w->operationsBar()->windowTitle(), QStringLiteral("operations"));
  QCOMPARE(layout(w->operationsBar()->actions(), *w), expected);
}

// Checks that an action has an icon exactly when it sits on the tool bar. Sets are compared, so
// order and separators do not matter; What's This is left out of both sets.
void ActionsTest::iconsAreTheToolBarsActions() {
  QSet<QAction*> withIcon, onBar;
  for (int i = 0; i < VorlixApp::ActCount; ++i)
    if (i != VorlixApp::WhatsThis && !w->action(VorlixApp::Act(i))->icon().isNull())
      withIcon << w->action(VorlixApp::Act(i));
  for (QAction* a : w->operationsBar()->actions())
    if (!a->isSeparator() && a != w->action(VorlixApp::WhatsThis)) onBar << a;
  // 18 is the number of rows with icon true in kRows, and also the number of non-separator,
  // non-"?" entries in toolBar()'s expected list.
  QCOMPARE(withIcon.size(), 18);
  QCOMPARE(withIcon, onBar);
  // value(0) returns an invalid QSize when the icon has no sizes, so a missing window icon fails
  // the comparison instead of crashing.
  QCOMPARE(w->windowIcon().availableSizes().value(0), QSize(32, 32));
}

// Shortcuts are compared by their string forms. Empty ones are skipped, so the many actions
// without a shortcut do not count as duplicates.
void ActionsTest::shortcutsAreDistinct() {
  QSet<QString> seen;
  for (int i = 0; i < VorlixApp::ActCount; ++i) {
    const QKeySequence k = w->action(VorlixApp::Act(i))->shortcut();
    if (k.isEmpty()) continue;
    // The message names the shortcut that occurs twice.
    QVERIFY2(!seen.contains(k.toString()), qPrintable(k.toString()));
    seen << k.toString();
  }
}

// Every What's This text, except for the five actions in none, must be a title, a blank line and a
// body.
void ActionsTest::whatsThisHasATitle() {
  const QSet<int> none = {VorlixApp::Size25, VorlixApp::Size50, VorlixApp::NormalSize,
                          VorlixApp::HelpAboutQt, VorlixApp::WhatsThis};
  for (int i = 0; i < VorlixApp::ActCount; ++i) {
    const QString wt = w->action(VorlixApp::Act(i))->whatsThis();
    if (none.contains(i)) {
      QVERIFY(wt.isEmpty());
      continue;
    }
    // Splitting on "\n\n" must give exactly two non-empty parts, so a body that holds its own
    // blank line fails as well.
    const QStringList parts = wt.split(QStringLiteral("\n\n"));
    QVERIFY2(parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty(), qPrintable(wt));
    // The title must not carry the menu mnemonic "&" or the "..." of a dialog entry.
    QVERIFY2(!parts[0].contains('&') && !parts[0].contains(QLatin1String("...")), qPrintable(wt));
  }
  // The title may differ from the action text. For example, "&AOS" is titled "AOS (Visibility
  // Times)".
  QCOMPARE(w->action(VorlixApp::CalcAOS)->whatsThis().section('\n', 0, 0),
           QStringLiteral("AOS (Visibility Times)"));
}

// The help names the element file the Iridium command opens, spelt as the
// program opens it (file names are case-sensitive).
void ActionsTest::whatsThisNamesTheIridiumFile() {
  // QString::contains is case-sensitive by default, so "Iridium.txt" or "IRIDIUM.TXT" would not
  // match.
  QVERIFY(w->action(VorlixApp::CalcIridium)->whatsThis().contains(QStringLiteral("iridium.txt")));
}

// The help states the units the Delta-V dialog takes and the columns the
// G-Track block holds (time, longitude, latitude, height).
void ActionsTest::helpNamesWhatTheProgramTakesAndWrites_data() {
  // source: an entry's What's This (see below); "help": the quick help
  QTest::addColumn<QString>("source");
  // says is a phrase that must appear in the chosen text after whitespace is collapsed.
  QTest::addColumn<QString>("says");
  // never is a phrase that must not appear, for example "km/s" in a Delta-V text that states
  // m/sec.
  QTest::addColumn<QString>("never");
  // A source other than "help" is a key of the entries map in the test below. For example,
  // "delta-v" reads the What's This of ManvDeltaV.
  QTest::newRow("Delta-V entry") << "delta-v" << "velocity change in m/sec" << "km/s";
  // What each command does, as the help says it.
  QTest::newRow("Save TLE appends") << "save tle" << "later saves are added at its end"
                                    << "What the file held before is overwritten";
  QTest::newRow("Save writes the prime satellite's list")
      << "save" << "Writes the list of the prime satellite" << "latest result shown";
  // Rows with source "help" read the quick-help resource instead of a What's This text.
  QTest::newRow("help on Save") << "help" << "File > Save writes the list of the prime satellite"
                                << "writes the last list shown";
  QTest::newRow("Save and the track") << "save" << "except Write Orbit Track, which asks"
                                      << "Further saves to the same file are appended to it.";
  QTest::newRow("track asks") << "track" << "you are asked before they are replaced"
                              << "appended";
  QTest::newRow("help on the track") << "help" << "when the file holds earlier saves, you are "
                                                  "asked before they are replaced"
                                     << "Further saves are appended.";
  QTest::newRow("AOS lines open with a right click")
      << "aos" << "click its line with the right mouse button" << "click the respective line";
  QTest::newRow("left button, no context menu") << "left button" << "the left button does the same"
                                                << "context menu";
  // Like the "save" rows, two rows may share a source and check different phrases of the same
  // text.
  QTest::newRow("all passes go to the file") << "all sats" << "Nothing is listed on the screen"
                                             << "Lists the passes of every satellite";
  QTest::newRow("help on all passes") << "help" << "Nothing is listed on the screen"
                                      << "does the same for every satellite";
  QTest::newRow("help on pass details") << "help" << "the apparent pole of the orbit"
                                        << "magnitude and more";
  QTest::newRow("help on Iridium flares") << "help" << "the mirror, the direction of motion, "
                                                       "the magnitude and the satellite's name"
                                          << "distance to the centre line";
  QTest::newRow("help on the editor") << "help" << "The heights can be typed only with "
                                                   "Perigee/Apogee ticked"
                                      << "Change any of them and the others follow";
  QTest::newRow("help on Space") << "help" << "asks for a place" << "(or a map point)";
  QTest::newRow("help on Delta-V") << "help" << "change of velocity in m/s "
                                   << "change of velocity in km/s";
  QTest::newRow("help on G-Track") << "help" << "(time, longitude, latitude, height)"
                                   << "(time, latitude, longitude)";
}

// source selects the text to search: a map key gives that action's What's This, and "help" reads
// the bundled help file.
void ActionsTest::helpNamesWhatTheProgramTakesAndWrites() {
  QFETCH(QString, source);
  QFETCH(QString, says);
  QFETCH(QString, never);
  QString text;
  const QMap<QString, VorlixApp::Act> entries = {
      {"delta-v", VorlixApp::ManvDeltaV},   {"save tle", VorlixApp::FileTLESave},
      {"save", VorlixApp::FileSave},        {"track", VorlixApp::CalcOrbitTrack},
      {"aos", VorlixApp::CalcAOS},          {"left button", VorlixApp::ViewLeft},
      {"all sats", VorlixApp::CalcAllSats}};
  if (source != "help") {
    // A misspelt source fails here. Otherwise the const QMap lookup would quietly return a
    // default-constructed Act.
    QVERIFY(entries.contains(source));
    text = w->action(entries[source])->whatsThis();
  } else {
    // The ":/" prefix is Qt's resource system, so the help text is read from resources built into
    // the program, not from disk.
    QFile f(":/vorlixHelp.txt");
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    text = QString::fromUtf8(f.readAll());
  }
  // simplified() turns every run of whitespace, newlines included, into one space. "change
  // of\nvelocity" becomes "change of velocity", so the data rows must use single spaces.
  text = text.simplified();  // a phrase may be wrapped over two lines
  QVERIFY2(text.contains(says), qPrintable(says));
  QVERIFY2(!text.contains(never), qPrintable(never));
}

// Triggers every enabled action in enum order on the same window and expects each one to put a
// status message of its own.
void ActionsTest::enabledActionsReachTheirSlots() {
  // Each enabled command shows a status text of its own (the dialogs it
  // opens are cancelled by the scripted prompter).
  const QSet<int> silent = {VorlixApp::HelpAbout, VorlixApp::HelpAboutQt, VorlixApp::WhatsThis,
                            VorlixApp::FileQuit};
  for (int i = 0; i < VorlixApp::ActCount; ++i) {
    QAction* a = w->action(VorlixApp::Act(i));
    // Disabled actions (Show Picture and the three picture sizes at start) and the four silent
    // ones are skipped. About is checked separately below.
    if (!a->isEnabled() || silent.contains(i)) continue;
    // A new spy per action, so first() is the first message that this action caused.
    QSignalSpy spy(w->statusBar(), &QStatusBar::messageChanged);
    a->trigger();
    QVERIFY2(!spy.isEmpty(), qPrintable(a->text()));
    // The first message must differ from "Ready.", so a slot that only sets that text does not
    // count as reached.
    QVERIFY2(spy.first().first().toString() != QLatin1String("Ready."), qPrintable(a->text()));
  }
  // About is checked through the prompter instead: exactly one new box, whose text names the
  // program.
  const int before = sp->boxes.size();
  w->action(VorlixApp::HelpAbout)->trigger();
  QCOMPARE(sp->boxes.size(), before + 1);
  QVERIFY(sp->boxes.last().text.contains(QLatin1String("Vorlix")));
}

void ActionsTest::checkMarksStartCleared() {
  // The marks start cleared whatever they control: the tool bar is shown.
  QVERIFY(!w->action(VorlixApp::ViewToolBar)->isChecked());
  // At start the tool bar is shown and the status bar hidden, while both check marks are clear.
  QVERIFY(!w->operationsBar()->isHidden());
  QVERIFY(w->statusBar()->isHidden());
  // The first trigger only sets the mark and the bar stays visible. Only the second trigger, which
  // clears the mark, hides the bar.
  w->action(VorlixApp::ViewToolBar)->trigger();  // first: check mark set, bar stays
  QVERIFY(!w->operationsBar()->isHidden());
  w->action(VorlixApp::ViewToolBar)->trigger();
  QVERIFY(w->operationsBar()->isHidden());
  // A single trigger is enough to show the status bar.
  w->action(VorlixApp::ViewStatusBar)->trigger();
  QVERIFY(!w->statusBar()->isHidden());
}

// QTEST_MAIN supplies main(), which creates the application object and runs the private slots in
// declaration order. The .moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_MAIN(ActionsTest)
#include "vorlixactions_test.moc"
