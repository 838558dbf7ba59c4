// The program's one window: the fixed form of controls, the two buttons'
// commands, and the resolver's view onto the form.
#pragma once

#include <QEvent>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "download_list/download_list.h"
#include "form/main_form.h"
#include "resolver/resolver_view.h"
#include "ui/link_opener.h"
#include "ui/notice.h"
#include "ui/save_path_chooser.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tunelark {

class CreditLink;
class ListWindow;
class SiteList;

class MainWindow : public QWidget, public ResolverView {
  Q_OBJECT

 public:
  // Builds the form hidden, centred on the primary screen, and arms the
  // one-time notice.
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  void SetNoticePresenter(NoticePresenter presenter);
  void SetLinkOpener(LinkOpener opener);
  void SetSavePathChooser(SavePathChooser chooser);
  void SetQuestionAsker(QuestionAsker asker);
  // The download list that saving hands songs to; without one, saving,
  // adding to the list and showing it do nothing.
  void AttachList(ListWindow* list) { list_ = list; }

  // Brings the outer size (frame included) to the form's whenever the window
  // system has framed the window anew, keeping it centred.
  void FitOuterSize();

  // Whether the window has been closed; a closed window is never touched by
  // a run again.
  bool IsClosed() const { return closed_; }

  // ResolverView
  std::string ReadUrlText() override;
  int ReadSiteSelection() override;
  void WriteTitleText(std::string_view text) override;
  void WriteDownloadText(std::string_view text) override;
  void ShowNotice(std::string_view text, NoticeIcon icon,
                  std::optional<std::string_view> title) override;
  void PauseWithDispatch(int milliseconds) override;

  // The two buttons' commands.
  void RunResolve();
  void CopyDownloadText();
  // Puts the song Download shows into the download list under a name and
  // folder the user picks, and shows the list; Ctrl+S and Download's
  // context menu run it.
  void SaveSong();
  // The same with the list's folder and name, without asking; Ctrl+D.
  void AddSongToList();
  // Ctrl+L.
  void ShowList();

 signals:
  // The window has been closed; pauses under way stop waiting.
  void viewClosed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildForm();
  void AddControl(const form::Control& control);
  template <typename Widget>
  Widget* Child(std::string_view name) const;
  void MoveToScreenCentre();
  void AddSaveAction();
  void ShowDownloadMenu(const QPoint& at);
  // The song Download shows, for the list; nothing (after a notice) when
  // Download holds no http or https address.
  std::optional<ResolvedSong> ShownSong();
  void PutIntoList(ResolvedSong song);
  // Whether the user lets the program end with songs still downloading.
  bool MayClose();

  QGroupBox* group_ = nullptr;
  SiteList* mode_ = nullptr;
  QLineEdit* url_ = nullptr;
  QLineEdit* download_ = nullptr;
  QLineEdit* title_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* copy_ = nullptr;
  CreditLink* credit_ = nullptr;

  NoticePresenter presentNotice_ = ShowNoticeBox;
  LinkOpener openLink_ = OpenWithDesktop;
  SavePathChooser chooseSavePath_ = ChooseSavePathWithDialog;
  QuestionAsker ask_ = AskYesNo;
  ListWindow* list_ = nullptr;
  QString saveFolder_;  // the last one used; the list's folder at first
  bool closed_ = false;
  std::optional<QSize> fittedFrame_;  // frame width and height last fitted for
};

}  // namespace tunelark
