// The main window: construction, command slots, hot keys, timed plotting,
// file dialogs, font size, quick help, About and Exit.
#include "gui/vorlix.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <string>

#include "dialogs/prompter.h"
#include "dialogs/stquickdialog.h"
#include "engine/safefile.h"
#include "engine/savefile.h"
#include "gui/records.h"
#include "gui/resources.h"
#include "gui/vorlixview.h"

namespace {
const char* const kTleFilter = "TLE files (*.txt *.TXT *.tle *.TLE);;All files (*)";

// The picture in the file; null when it cannot be read. Only a regular file
// is read: a FIFO or a device would keep the window waiting for ever.
QImage readPicture(const QString& name) {
  FILE* f = OpenRegular(QFile::encodeName(name).constData(), "rb");
  if (!f) return QImage();
  QFile file;
  if (!file.open(f, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    std::fclose(f);
    return QImage();
  }
  // The name's suffix is the first guess of the format, as when reading by
  // name; the content decides when it is wrong.
  QImageReader reader(&file, QFileInfo(name).suffix().toLower().toLatin1());
  return reader.read();
}
}  // namespace

// Builds the window in a fixed order: resources first so the icon can load, then the actions,
// because initMenuBar and initToolBar index acts, then the view, whose left-button, element-file
// and font-size settings the later steps read.
VorlixApp::VorlixApp(const char* cfgpath) {
  initVorlixResources();
  // APPDIR keeps the start-up working directory, which slotFileQuit returns to while the settings
  // are written; CFDIR starts the picture dialog in the home folder.
  APPDIR = QDir::currentPath();
  CFDIR = QDir::homePath();
  // QLocale objects made from here on with no arguments use English conventions, such as '.' as
  // decimal separator, whatever the system locale is.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::AnyCountry));
  setWindowTitle(tr("Vorlix - 11.8"));
  setWindowIcon(QIcon(QStringLiteral(":/vorlix32.png")));
  // Parented to the window, so it is deleted with it.
  http = new QNetworkAccessManager(this);

  initActions();
  initMenuBar();
  initToolBar();
  initStatusBar();
  // This first size may be narrowed below once the view's font size is known: with size 8 the
  // width becomes 744 instead of 837.
  resize(837, 560);
  initView(cfgpath);

  // Strong focus plus setFocus let the main window itself receive key presses, which keyPressEvent
  // turns into hot keys.
  setFocusPolicy(Qt::StrongFocus);
  setFocus();
  // The status bar starts hidden; the Statusbar toggle shows it again.
  slotViewStatusBar(false);
  // Applies the view's stored left-button setting at start.
  slotViewLeft(view->getLeft());
  // With no element file named yet, relative paths resolve against the home folder.
  if (view->getTLEname().isEmpty()) QDir::setCurrent(QDir::homePath());
  if (view->getFsz() == 8) resize(744, 560);

  // Created after the view exists, because every tick calls into the view; timerMode 0 means no
  // timed plot runs, and updateBusy starts cleared.
  timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &VorlixApp::slotTmCheck);
  timerMode = 0;
  updateBusy = 0;
}

VorlixApp::~VorlixApp() = default;

void VorlixApp::initView(const char* cfgpath) {
  // The view has no parent here; setWidget hands it to the scroll area, which then owns it, and
  // setCentralWidget hands the scroll area to the window.
  view = new VorlixView(nullptr, cfgpath);
  scrollArea = new QScrollArea;
  scrollArea->setWidget(view);
  // Every key belongs to the window: neither the scroll area nor the view
  // takes the focus, and keys that still reach them come here.
  scrollArea->setFocusPolicy(Qt::NoFocus);
  // The viewport and both scroll bars refuse focus too, so none of them can hold the keyboard
  // focus in place of the window.
  scrollArea->viewport()->setFocusPolicy(Qt::NoFocus);
  scrollArea->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
  scrollArea->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
  // Filters on the scroll area and its viewport catch key presses that still arrive there;
  // eventFilter passes them to keyPressEvent.
  scrollArea->installEventFilter(this);
  scrollArea->viewport()->installEventFilter(this);
  setCentralWidget(scrollArea);
}

// Only key presses aimed at the scroll area or its viewport are taken; returning true stops Qt
// from delivering them further, and every other event follows QMainWindow's normal path.
bool VorlixApp::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress &&
      (watched == scrollArea || watched == scrollArea->viewport())) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

// No timeout is given, so the message stays until the next one replaces it.
void VorlixApp::status(const QString& text) { statusBar()->showMessage(text); }

// Common shape of the simple command slots: show first, end a running Real Time or Delta Time plot
// when stop is Stop, call the view member op, then show "Ready.". Keep leaves the timer running.
void VorlixApp::run(const char* first, StopRule stop, void (VorlixView::*op)()) {
  status(tr(first));
  if (stop == Stop) slotStopTime();
  (view->*op)();
  status(tr("Ready."));
}

// Setting both scroll bars to zero shows the top-left corner of the view.
void VorlixApp::scrollHome() {
  scrollArea->horizontalScrollBar()->setValue(0);
  scrollArea->verticalScrollBar()->setValue(0);
}

// ---------------------------------------------------------------------------
// File
// ---------------------------------------------------------------------------

QString VorlixApp::tleName() const { return view->getTLEname(); }

// The dialog starts at the current element file's name; a cancelled dialog (empty name) and a name
// the view refuses leave the same message and no change.
void VorlixApp::slotFileOpen() {
  status(tr("Opening TLE file..."));
  const QString name = prompter().openFile(tr("TLE file dialog"), view->getTLEname(), tr(kTleFilter), this);
  if (name.isEmpty() || !view->setTLEname(name)) {
    status(tr("*** TLE file not selected ***"));
    return;
  }
  status(tr("Ready."));
}

void VorlixApp::slotFileSave() { run("Saving AOS times...", Stop, &VorlixView::vFileSave); }

// Unlike Save, the timer stops before the dialog opens; when the user cancels or the view rejects
// the name, nothing is written.
void VorlixApp::slotFileSaveAs() {
  status(tr("Saving under new filename..."));
  slotStopTime();
  const QString name =
      prompter().saveFile(tr("Select a File Name"), view->getSaveName(), tr("All files (*)"), this);
  if (name.isEmpty() || !view->setSaveName(name)) {
    status(tr("*** Save file not selected ***"));
    return;
  }
  view->vFileSave();
  status(tr("Ready."));
}

void VorlixApp::slotFileTLESave() {
  run("Saving the TLE's on file...", Stop, &VorlixView::vTLESave);
}

// Same pattern as Save as, for the element save file: stop the timer, ask, and write only when the
// view accepts the name.
void VorlixApp::slotFileTLESaveAs() {
  status(tr("Saving the TLE's under new filename..."));
  slotStopTime();
  const QString name = prompter().saveFile(tr("Select a TLE filename"), view->getTSaveName(),
                                           tr(kTleFilter), this);
  if (name.isEmpty() || !view->setTSaveName(name)) {
    status(tr("*** TLE Save File not selected ***"));
    return;
  }
  view->vTLESave();
  status(tr("Ready."));
}

// Cancelling the dialog is not an error; the picture actions are enabled only after an image
// actually loads, and a failed load leaves them as they were.
void VorlixApp::slotFilePicture() {
  status(tr("Loading a picture..."));
  slotStopTime();
  const QString name = prompter().openFile(tr("Open Picture"), CFDIR,
                                           tr("Images (*.png *.jpg *.bmp);;All files (*)"), this);
  if (name.isEmpty()) {
    status(tr("Ready."));
    return;
  }
  // Remembered before the read, so the next dialog starts at this file even when loading fails.
  CFDIR = QFileInfo(name).absoluteFilePath();
  const QImage image = readPicture(name);
  if (image.isNull()) {
    prompter().inform(tr("Vorlix"), tr("Cannot load %1.").arg(name), this);
    return;
  }
  view->vPicture(image);
  acts[ViewPicture]->setEnabled(true);
  // When Show Picture is already checked, setChecked(true) would emit no toggled signal, so
  // slotViewPicture is called directly; otherwise checking it emits toggled, which reaches
  // slotViewPicture(true) through the connection made in initActions.
  if (acts[ViewPicture]->isChecked())
    slotViewPicture(true);
  else
    acts[ViewPicture]->setChecked(true);
  acts[Size25]->setEnabled(true);
  acts[Size50]->setEnabled(true);
  acts[NormalSize]->setEnabled(true);
  status(tr("Ready."));
}

// vQuit saves the settings with APPDIR as working directory; the user's folder is restored before
// any question, and the program ends only when saving worked or the user chose Quit Anyway.
void VorlixApp::slotFileQuit() {
  status(tr("Exiting application..."));
  const QString workDir = QDir::currentPath();
  QDir::setCurrent(APPDIR);
  // The clock and a download run on until the program really ends: a box
  // that asks may be answered with Cancel, and the user then goes on as
  // before.
  int why = 0;
  // saved is 0 on success; CFG_TLEFILE and CFG_KEPT are handled apart below, and any other value
  // is a write failure whose cause comes back in why.
  const int saved = view->vQuit(&why);
  if (saved != 0) {
    // configPath may be relative; resolving it against APPDIR gives the message a full path
    // whatever the working directory is.
    const QString cfg = QDir(APPDIR).absoluteFilePath(QFile::decodeName(view->configPath()));
    QString text;
    // The settings path and the element file lead to the same file, so writing the settings would
    // replace the elements.
    if (saved == CFG_TLEFILE) {
      // Both names whole: the element file's own may be relative ("./visual.txt")
      // to the program's folder, the working directory here.
      const std::string elements = ElementFileOf(view->configPath(), indata->tlenm);
      text = tr("The settings could not be saved: %1 is the element file %2, "
                "so it is not overwritten.")
                 .arg(cfg, QDir::cleanPath(
                               QDir(APPDIR).absoluteFilePath(QFile::decodeName(elements.c_str()))));
    } else {
      // why is turned into text here and decoded from the local 8-bit encoding.
      const QString reason = QString::fromLocal8Bit(OpenRegularError(why));
      text = (saved == CFG_KEPT
                  ? tr("The settings could not be saved: %1 cannot be read (%2), "
                       "so it is not overwritten.")
                  : tr("The settings could not be saved: %1 cannot be written (%2)."))
                 .arg(cfg, reason);
    }
    text += tr("\n\nCancel keeps Vorlix open, so that you can mend this (free space, "
               "fix the file or its folder) and exit again. Quit Anyway quits without "
               "saving the settings.");
    // While the box waits, ticks and a finishing download work in the
    // user's folder, as before Exit.
    QDir::setCurrent(workDir);
    // Staying is the default: the settings are the user's work.
    if (!prompter().confirm(tr("Vorlix"), text, tr("Quit Anyway"), this)) {
      status(tr("Ready."));
      return;
    }
  }
  // From here quitting is decided: the timer stops and a running download is aborted before the
  // event loop is told to end.
  slotStopTime();
  abortUpdate();
  // quit() only asks the event loop to return, so the rest of this function still runs.
  qApp->quit();
  status(tr("Ready."));
}

void VorlixApp::closeEvent(QCloseEvent* e) {
  // Closing by the frame saves nothing, but a download must not stay half done.
  abortUpdate();
  // The base handler accepts the event, so the window closes.
  QMainWindow::closeEvent(e);
}

// ---------------------------------------------------------------------------
// Input, Calculate, Maneuver
// ---------------------------------------------------------------------------

void VorlixApp::slotInputSelectSat() { run("Select satellite...", Keep, &VorlixView::vSelectSat); }
void VorlixApp::slotInputRemoveSat() { run("Remove satellite...", Keep, &VorlixView::vRemoveSat); }

// The timer is stopped first, so slotPlotRT, which toggles, always starts a Real Time plot here
// instead of ending one. n is the number found: 0 means none matched, and a negative value that
// the element file would not open.
void VorlixApp::slotInputNextSat() {
  status(tr("Next satellites to pass..."));
  slotStopTime();
  const int n = view->vNextSat();
  if (n >= 1) {
    slotPlotRT();
    status(tr("Ready."));
    return;
  }
  prompter().warn(tr("Vorlix"),
                  n == 0 ? tr("No suitable satellites found") : tr("Unable to open TLE file"),
                  this, tr("Quit"));
  status(tr("Failed to find next satellites."));
}

// r is 0 when the date was accepted; a cancelled dialog changes nothing, and a Real Time plot
// keeps running in either case.
void VorlixApp::slotInputDate() {
  status(tr("Input the Date and Time..."));
  const int r = view->vInputDate();
  // A new date ends a Delta Time run in the view: the timer ends with it.
  if (r == 0 && timerMode == 2) slotStopTime();
  status(r != 0 ? tr("Input cancelled.") : tr("Ready."));
}

void VorlixApp::slotInputLocation() {
  status(tr("Input the location..."));
  // A nonzero result from vInputLocation means the dialog was cancelled.
  status(view->vInputLocation() != 0 ? tr("Input cancelled.") : tr("Ready."));
}

void VorlixApp::slotInputIers() { run("Set IERS Parameters...", Keep, &VorlixView::vSetIERS); }
// Every calculate and maneuver command passes Stop, so a running timed plot ends before the view
// works.
void VorlixApp::slotCalcAOS() { run("List satellite passes...", Stop, &VorlixView::vCalcAOS); }
void VorlixApp::slotCalcAllSats() { run("List all satellite passes...", Stop, &VorlixView::vAllSat); }
void VorlixApp::slotCalcOrbitTrack() { run("Write orbit track...", Stop, &VorlixView::vOrbitTrack); }
void VorlixApp::slotCalcIridium() { run("List Iridium Flares...", Stop, &VorlixView::vIridium); }
void VorlixApp::slotCalcMatch() { run("Find matching satellites...", Stop, &VorlixView::vMatch); }
void VorlixApp::slotManvEdit() { run("Edit orbit elements", Stop, &VorlixView::vEditOrb); }
void VorlixApp::slotManvDeltaV() { run("Delta-V maneuver", Stop, &VorlixView::vDeltaV); }
void VorlixApp::slotManvLaunch() { run("Launch orbit", Stop, &VorlixView::vLaunch); }
void VorlixApp::slotManvRendz() { run("Rendezvous Launch orbit", Stop, &VorlixView::vRendz); }
void VorlixApp::slotManvOrbDet() { run("Orbit determination", Stop, &VorlixView::vOrbDet); }

// ---------------------------------------------------------------------------
// Plot: one timer, three states (none, Real Time, Delta Time)
// ---------------------------------------------------------------------------

void VorlixApp::slotPlotRT() {
  // A toggle: while any timed plot runs, Real Time or Delta Time, this stops it instead of
  // switching. Only from mode 0 does it start Real Time, with ticks about every 980 ms that call
  // RT_Plot.
  status(tr("Real Time plot"));
  if (timerMode != 0) {
    slotStopTime();
  } else {
    timerMode = 1;
    timer->start(980);
    view->vTmCheck(1);
  }
  status(tr("Ready."));
}

void VorlixApp::slotPlotDelta() {
  // Same toggle for Delta Time; the 1 ms interval makes the timer fire again almost as soon as the
  // event loop is free.
  status(tr("Delta Time plot"));
  if (timerMode != 0) {
    slotStopTime();
  } else {
    timerMode = 2;
    timer->start(1);
    view->vTmCheck(2);
  }
  status(tr("Ready."));
}

// Each tick dispatches on timerMode; a Delta Time run ends itself when PlotDelta returns nonzero,
// which goes through slotStopTime and tells the view mode 0.
void VorlixApp::slotTmCheck() {
  if (timerMode == 1) view->RT_Plot();
  if (timerMode == 2 && view->PlotDelta() != 0) slotStopTime();
}

// Can be called at any time: with no plot running it returns at once, so vTmCheck(0) reaches the
// view only when a plot actually ends.
void VorlixApp::slotStopTime() {
  if (timerMode == 0) return;
  timerMode = 0;
  timer->stop();
  view->vTmCheck(0);
}

// The single-step plot commands also pass Stop.
void VorlixApp::slotPlotCurrent() { run("Plot current position", Stop, &VorlixView::vCurrent); }
void VorlixApp::slotPlotNext() { run("Next pass", Stop, &VorlixView::vPlotNext); }
void VorlixApp::slotPlotLast() { run("Last pass", Stop, &VorlixView::vPlotLast); }
void VorlixApp::slotPlotForward() { run("Step forward", Stop, &VorlixView::vForward); }
void VorlixApp::slotPlotBackward() { run("Step backward", Stop, &VorlixView::vBackward); }

// ---------------------------------------------------------------------------
// View, Settings, Help
// ---------------------------------------------------------------------------

void VorlixApp::slotViewRefresh() {
  // The scroll position returns home before the view redraws, so the refreshed map is shown from
  // its top-left corner.
  status(tr("Refresh screen"));
  scrollHome();
  view->vRefreshP();
  status(tr("Ready."));
}

// Switch and map settings pass Keep, so a timed plot goes on running.
void VorlixApp::slotViewSwitch() { run("Switch prime satellite", Keep, &VorlixView::vSwitch); }
void VorlixApp::slotViewMap() {
  run("Select world map or sky map parameters.", Keep, &VorlixView::vMapDialog);
}

// The timer stops first; after the switch both the scroll bars and the view's own position go back
// home.
void VorlixApp::slotViewText() {
  status(tr("Show last text display."));
  slotStopTime();
  view->vText();
  scrollHome();
  view->goHome();
  status(tr("Ready."));
}

// on is the checked state of Show Names; the timer keeps running.
void VorlixApp::slotViewNames(bool on) {
  status(tr("Show satellite names."));
  view->vNames(on);
  status(tr("Ready."));
}

// Reached from the Show Picture toggle and directly from slotFilePicture; on is the checked state.
void VorlixApp::slotViewPicture(bool on) {
  status(tr("Show loaded picture."));
  slotStopTime();
  view->vPicSwitch(on);
  scrollHome();
  view->goHome();
  status(tr("Ready."));
}

void VorlixApp::slotViewVisibility() {
  run("Set visibility parameters.", Keep, &VorlixView::vVisibility);
}
void VorlixApp::slotViewStep() { run("Change time step.", Keep, &VorlixView::vStep); }
void VorlixApp::slotViewMagnitude() {
  run("Set apparent magnitude parameter.", Keep, &VorlixView::vMag);
}

// n starts as the current size and receives the answer; the view changes only when askInt returns
// true, so cancelling keeps the old size.
void VorlixApp::slotViewFontSize() {
  status(tr("Specify the font size..."));
  int n = view->getFsz();
  if (prompter().askInt(tr("Font Size"), tr("Specify font size for display"), n, 8, 12, 2, this))
    view->setFontSize(n);
  status(tr("Ready."));
}

// Also called by the constructor with the view's stored setting.
void VorlixApp::slotViewLeft(bool on) {
  status(tr("Enable left mouse button."));
  view->vLeft(on);
  status(tr("Ready."));
}

// toggle is the checked state of the Toolbar action.
void VorlixApp::slotViewToolBar(bool toggle) {
  status(tr("Toggle toolbar..."));
  toolBar->setVisible(toggle);
  status(tr("Ready."));
}

// Also called by the constructor with false, which hides the bar at start.
void VorlixApp::slotViewStatusBar(bool toggle) {
  status(tr("Toggle statusbar..."));
  statusBar()->setVisible(toggle);
  status(tr("Ready."));
}

// The three picture sizes reach the view as codes for vImage; their actions stay disabled until a
// picture loads.
void VorlixApp::size25() { view->vImage(3); }
void VorlixApp::size50() { view->vImage(2); }
void VorlixApp::normalSize() { view->vImage(0); }

void VorlixApp::slotSettSysConf() { run("Set system parameters.", Keep, &VorlixView::vSysConf); }

// aboutText supplies the body of the box.
void VorlixApp::slotHelpAbout() {
  prompter().inform(tr("About Vorlix"), aboutText(), this);
}

// Each resource line is passed on followed by a separate newline entry, and a "$$$" line is passed
// after the last one; a missing resource only changes the status message.
void VorlixApp::slotQuickHelp() {
  status(tr("Provide general help with Vorlix"));
  QFile file(QStringLiteral(":/vorlixHelp.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    status(tr("*** ERROR ***  unable to open Help file"));
    return;
  }
  StQuickDialog dlg;
  QTextStream in(&file);
  // The help text is read as UTF-8 whatever the locale's codec is.
  in.setCodec("UTF-8");
  while (!in.atEnd()) {
    dlg.setHelpLine(in.readLine());
    dlg.setHelpLine(QStringLiteral("\n"));
  }
  dlg.setHelpLine(QStringLiteral("$$$"));
  prompter().exec(dlg);
  status(tr("Ready."));
}

// ---------------------------------------------------------------------------
// Hot keys
// ---------------------------------------------------------------------------

void VorlixApp::keyNames() { acts[ViewNames]->toggle(); }
// S and V call the view directly, without the status messages of the menu slots.
void VorlixApp::keySelect() { view->vSelectSat(); }
void VorlixApp::keyVisibility() { view->vVisibility(); }
void VorlixApp::keyText() {
  slotViewText();
  view->goHome();
}
// Space opens the local details dialog; its row is gated on the Location action.
void VorlixApp::keyLocal() { view->vLocalInf(); }
void VorlixApp::keyRefresh() { view->vRefreshP(); }
// Moves to the top-left corner like the text and picture slots, without stopping the timer.
void VorlixApp::keyHome() {
  scrollHome();
  view->goHome();
}
void VorlixApp::keyPageUp() {
  slotStopTime();
  slotPlotLast();
}
void VorlixApp::keyPageDown() {
  slotStopTime();
  slotPlotNext();
}
// The arrow keys end a timed plot before moving the display by 10 in one direction.
void VorlixApp::keyLeft() {
  slotStopTime();
  view->scrollDsp(10, 0);
}
void VorlixApp::keyRight() {
  slotStopTime();
  view->scrollDsp(-10, 0);
}
void VorlixApp::keyUp() {
  slotStopTime();
  view->scrollDsp(0, -10);
}
void VorlixApp::keyDown() {
  slotStopTime();
  view->scrollDsp(0, 10);
}

// The table is static, built once and shared by every call; count receives its length, and
// keyPressEvent walks it in order. A key works only while its gate action is enabled, and ActCount
// means no gate. The digit rows have key 0 and no handler, so the lookup never picks them.
const VorlixApp::HotKey* VorlixApp::hotKeys(int& count) {
  using A = VorlixApp;
  static const HotKey keys[] = {
    {Qt::Key_A, "A", "List the passes of the prime satellite (AOS)", CalcAOS, &A::slotCalcAOS},
    {Qt::Key_C, "C", "Observer's location", InputLocation, &A::slotInputLocation},
    {Qt::Key_D, "D", "Date, time and time zone", InputDate, &A::slotInputDate},
    {Qt::Key_E, "E", "Edit the orbit elements of the prime satellite", ManvEdit, &A::slotManvEdit},
    {Qt::Key_F, "F", "Open a TLE file", FileOpen, &A::slotFileOpen},
    {Qt::Key_G, "G", "Delta Time plotting on/off", PlotDelta, &A::slotPlotDelta},
    {Qt::Key_H, "H", "This quick help", QuickHelp, &A::slotQuickHelp},
    {Qt::Key_L, "L", "Launch orbit", ManvLaunch, &A::slotManvLaunch},
    {Qt::Key_M, "M", "Characteristic length for magnitudes", ViewMagnitude, &A::slotViewMagnitude},
    {Qt::Key_N, "N", "Satellite names on the map on/off", ViewNames, &A::keyNames},
    {Qt::Key_O, "O", "Write the orbit track on the save file", CalcOrbitTrack, &A::slotCalcOrbitTrack},
    {Qt::Key_P, "P", "Select the next satellites to pass, then plot in Real Time", InputNextSat,
     &A::slotInputNextSat},
    {Qt::Key_R, "R", "Real Time plotting on/off", PlotRT, &A::slotPlotRT},
    {Qt::Key_S, "S", "Select satellites", InputSelectSat, &A::keySelect},
    {Qt::Key_T, "T", "Time step", ViewStep, &A::slotViewStep},
    {Qt::Key_U, "U", "Plot the current step", PlotCurrent, &A::slotPlotCurrent},
    {Qt::Key_V, "V", "Visibility settings", ViewVisibility, &A::keyVisibility},
    {Qt::Key_W, "W", "Switch the prime satellite", ViewSwitch, &A::slotViewSwitch},
    {Qt::Key_X, "X", "Toggle between the last text and the map", ViewText, &A::keyText},
    {Qt::Key_Y, "Y", "Map and sky map settings", ViewMap, &A::slotViewMap},
    {Qt::Key_Z, "Z", "Remove satellites", InputRemoveSat, &A::slotInputRemoveSat},
    {0, "1-9", "Make selected satellite 1 to 9 the prime satellite", ActCount, nullptr},
    {0, "0", "Make selected satellite 10 the prime satellite", ActCount, nullptr},
    {Qt::Key_Space, "Space", "Local details of a place you enter (your site to start with)",
     InputLocation, &A::keyLocal},
    {Qt::Key_Delete, "Delete", "Refresh the map (erase the tracks)", ViewRefresh, &A::keyRefresh},
    {Qt::Key_Home, "Home", "Back to the top left corner of the display", ActCount, &A::keyHome},
    {Qt::Key_PageUp, "Page Up", "Jump to the last pass", PlotLast, &A::keyPageUp},
    {Qt::Key_PageDown, "Page Down", "Jump to the next pass", PlotNext, &A::keyPageDown},
    {Qt::Key_Left, "Left", "One time step backward", PlotBackward, &A::keyLeft},
    {Qt::Key_Right, "Right", "One time step forward", PlotForward, &A::keyRight},
    {Qt::Key_Up, "Up", "Move the page up", ActCount, &A::keyUp},
    {Qt::Key_Down, "Down", "Move the page down", ActCount, &A::keyDown},
  };
  // The array's size over one row's size gives the row count, so adding a row needs no other
  // change here.
  count = static_cast<int>(sizeof keys / sizeof keys[0]);
  return keys;
}

void VorlixApp::keyPressEvent(QKeyEvent* e) {
  // The window takes the focus back first, so further keys reach it.
  setFocus();
  const int key = e->key();
  // Digits go straight to the view before the table is read: Key_3 gives 3 and Key_0 gives 10.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    view->keyPress(key == Qt::Key_0 ? 10 : key - Qt::Key_0);
    return;
  }
  int n = 0;
  const HotKey* keys = hotKeys(n);
  for (int i = 0; i < n; ++i) {
    if (keys[i].key != key || !keys[i].run) continue;
    // The first row with this key and a handler decides; when its gate is disabled the key is
    // still consumed, not passed on. Only keys with no such row reach QMainWindow.
    if (keys[i].gate == ActCount || acts[keys[i].gate]->isEnabled()) (this->*keys[i].run)();
    return;
  }
  QMainWindow::keyPressEvent(e);
}
