#include "tools/misc_page_window.h"

#include "base/datetime.h"
#include "tools/small_tools.h"
#include "tools/small_tools_window.h"
#include "win/files.h"
#include "win/locale.h"
#include "win/pictures.h"

namespace corvel {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kMaroonText = RGB(128, 0, 0), kWhite = RGB(255, 255, 255);

const ControlSpec kMiscPage[] = {
    {Kind::Caption, L"Label6", L"Date/Time/Alarm", {16, 12, 220, 14}, kBold},
    {Kind::Caption, L"JvClock2", L"", {16, 32, 220, 56}, kCentered},
    {Kind::Button, L"ButtonHour", L"24 h", {16, 96, 60, 25}},
    {Kind::Button, L"ButtonClock2", L"Set alarm time", {84, 96, 152, 25}, 0, nullptr,
     PictureImage(Picture::AlarmSet)},
    {Kind::Caption, L"LabelAlarm", L"Alarm time: ", {16, 132, 72, 14}},
    {Kind::Edit, L"EditAlarm", L"", {88, 128, 148, 22}, kReadOnly | kCentered},
    {Kind::Caption, L"Label138", L"Stop watch", {16, 170, 220, 14}, kBold},
    {Kind::Caption, L"LabelWatch", L"00:00:00", {16, 190, 220, 38}, kCentered},
    {Kind::Button, L"ButtonWatch1", L"Start", {16, 234, 106, 25}, 0, nullptr, PictureImage(Picture::WatchStart)},
    {Kind::Button, L"ButtonWatch2", L"Reset", {130, 234, 106, 25}, 0, nullptr, PictureImage(Picture::WatchReset)},
    {Kind::Caption, L"LabelApps", L"Applications", {270, 12, 220, 14}, kBold},
    {Kind::Button, L"SpeedButton49", L"Start application with parameters", {270, 32, 240, 25}, 0, nullptr,
     PictureImage(Picture::Run)},
    // The system report; its captions follow the interface language (set by the main window).
    {Kind::Caption, L"LabelReport", L"Report", {270, 80, 240, 14}, kBold},
    {Kind::Button, L"ButtonSaveReport", L"Save report...", {270, 100, 240, 25}, 0, nullptr,
     PictureImage(Picture::Save)},
    {Kind::Button, L"ButtonCopyReport", L"Copy report", {270, 130, 240, 25}, 0, nullptr,
     PictureImage(Picture::Clipboard)},
    {Kind::Progress, L"ProgressReport", nullptr, {270, 162, 240, 14}, kHidden},
    {Kind::Button, L"SpeedButton41", L"German", {520, 250, 150, 28}, kHidden, nullptr, PictureImage(Picture::FlagGerman)},
    {Kind::Button, L"SpeedButton42", L"English", {520, 250, 150, 28}, kHidden, nullptr,
     PictureImage(Picture::FlagEnglish)},
    {Kind::Button, L"SpeedButton45", L"About...       ", {520, 284, 150, 28}, 0, nullptr, PictureImage(Picture::Info)},
    {Kind::Button, L"SpeedButton28", L"Online", {520, 318, 150, 28}, 0, nullptr, PictureImage(Picture::Internet)},
    {Kind::Button, L"SpeedButton44", L"Quit", {520, 352, 150, 28}, 0, nullptr, PictureImage(Picture::Quit)},
};

}  // namespace

std::span<const ControlSpec> MiscPage::Layout() const { return kMiscPage; }

void MiscPage::Bind() {
  Form& f = form();
  f.SetCtlFont(L"JvClock2", {L"Tahoma", -19, FW_NORMAL});
  f.SetCtlColours(L"JvClock2", kBlack, kWhite);
  f.SetCtlFont(L"EditAlarm", {L"Tahoma", -13, FW_NORMAL});
  f.SetCtlColours(L"EditAlarm", kMaroonText);
  f.SetCtlFont(L"LabelWatch", {L"Arial", -24, FW_NORMAL});
  f.SetCtlColours(L"LabelWatch", kWhite, RGB(48, 48, 64));
  f.OnClick(L"ButtonHour", [this] { ButtonHourClick(); });
  f.OnClick(L"ButtonClock2", [this] { ButtonClock2Click(); });
  f.OnClick(L"ButtonWatch1", [this] { ButtonWatch1Click(); });
  f.OnClick(L"ButtonWatch2", [this] { ButtonWatch2Click(); });
  f.OnClick(L"SpeedButton49", [this] { SpeedButton49Click(); });
  f.OnTimer(kClockTimer, [this] { ClockTick(); });
  f.OnTimer(kStopwatchTimer, [this] { StopwatchTick(); });
  // A quarter second: no second is skipped on the face, and the alarm
  // rings within its first second.
  f.StartTimer({kClockTimer, 250});
}

ClockMinute MiscPage::NowMinute() {
  const SYSTEMTIME t = clock_.LocalTime();
  return {static_cast<long long>(EncodeDate(t.wYear, t.wMonth, t.wDay)), t.wHour * 60 + t.wMinute};
}

void MiscPage::ClockTick() {
  const SYSTEMTIME t = clock_.LocalTime();
  const std::wstring face = ClockTimeText(t.wHour, t.wMinute, t.wSecond, twelveHour_) + L"\n" +
                            ClockDateText(t.wYear, t.wMonth, t.wDay);
  if (face != shownTime_) {
    shownTime_ = face;
    form().SetCtlText(L"JvClock2", face);
  }
  if (alarm_.Check(NowMinute())) JvClock2Alarm();
}

// ---- alarm ----

void MiscPage::ButtonClock2Click() {
  if (alarm_.Enabled()) {
    alarm_.Disable();
    actions_.StopSound();
    form().SetCtlText(L"ButtonClock2", L"Set alarm time");
    form().SetCtlPicture(L"ButtonClock2", Picture::AlarmSet);
    form().SetCtlColours(L"JvClock2", kBlack, kWhite);
    form().SetCtlText(L"EditAlarm", L"");
    return;
  }
  SYSTEMTIME at{};
  if (!alarmForm_ || !alarmForm_->Ask(at)) return;
  // Hour and minute only: the alarm rings at the start of that minute.
  alarm_.Set(at.wHour, at.wMinute, NowMinute());
  form().SetCtlText(L"ButtonClock2", L"Alarm off");
  form().SetCtlPicture(L"ButtonClock2", Picture::AlarmOff);
  form().SetCtlColours(L"JvClock2", kMaroonText, kWhite);
  form().SetCtlText(L"EditAlarm", LongTimeText(at));
}

void MiscPage::JvClock2Alarm() { actions_.PlayAlarm(); }

void MiscPage::ButtonHourClick() {
  twelveHour_ = !twelveHour_;
  // The caption names the mode the next click switches to.
  form().SetCtlText(L"ButtonHour", twelveHour_ ? L"24 h" : L"12 h");
  shownTime_.clear();
  ClockTick();
}

// ---- stopwatch ----

void MiscPage::ShowStopwatch(std::uint64_t ms) { form().SetCtlText(L"LabelWatch", FormatStopwatch(ms)); }

void MiscPage::ButtonWatch1Click() {
  if (stopwatch_.Running()) {
    StopwatchStop();
    form().SetCtlText(L"ButtonWatch1", L"Start");
    form().SetCtlPicture(L"ButtonWatch1", Picture::WatchStart);
    form().SetCtlEnabled(L"ButtonWatch2", true);
    return;
  }
  form().SetCtlText(L"ButtonWatch1", L"Stop");
  form().SetCtlPicture(L"ButtonWatch1", Picture::WatchStop);
  form().SetCtlEnabled(L"ButtonWatch2", false);
  StopwatchRun();
}

// A timer instead of a loop inside the click: the window stays as it is for
// every other message, and closing it ends the run with the timer.
void MiscPage::StopwatchRun() {
  stopwatch_.Start(clock_.TickMs());
  ShowStopwatch(stopwatch_.Elapsed(clock_.TickMs()));
  form().StartTimer({kStopwatchTimer, 10});
}

void MiscPage::StopwatchTick() { ShowStopwatch(stopwatch_.Elapsed(clock_.TickMs())); }

void MiscPage::StopwatchStop() {
  form().StopTimer(kStopwatchTimer);
  stopwatch_.Stop(clock_.TickMs());
  ShowStopwatch(stopwatch_.Total());
}

void MiscPage::ButtonWatch2Click() {
  StopwatchStop();
  stopwatch_.Reset();
  ShowStopwatch(0);
}

// A measurement goes on while the user looks at other pages: only Reset
// zeroes the stopwatch.
void MiscPage::MiscPageEntry() { form().SetCtlText(L"ButtonHour", twelveHour_ ? L"24 h" : L"12 h"); }

// ---- program starter ----

void MiscPage::SpeedButton49Click() {
  if (!appForm_ || !appForm_->Ask() || appForm_->appFile.empty()) return;
  const std::wstring& file = appForm_->appFile;
  const bool started = StarterTarget(file, DirectoryExists(file), FileExists(file)) == StartAs::Program
                           ? ops_.RunElevated(file, appForm_->appParams)
                           : ops_.ShellOpen(file, appForm_->appParams);
  if (!started) dialogs().MessageDlg(messages_[Msg::StartFailed] + file, DlgType::Error, kBtnOk);
}

}  // namespace corvel
