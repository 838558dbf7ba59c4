// The download list's window, "下载列表 - Tunelark": not modal, beside the
// main window. Its songs, their actions (toolbar, context menu, keys),
// adding by dialog, Ctrl+V, dropping and clipboard watching, the settings,
// and the desktop notice when all has ended.
#pragma once

#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "car_stick/car_sources.h"
#include "car_stick/car_sticks.h"
#include "download_list/download_list.h"
#include "download_list/list_form.h"
#include "download_list/page_checks.h"
#include "download_list/song.h"
#include "resolver/page_songs.h"
#include "ui/add_links_dialog.h"
#include "ui/link_opener.h"
#include "ui/notice.h"

class QAction;
class QLabel;
class QPushButton;
class QTableView;

namespace tunelark {

class DesktopNotifier;
class ListModel;
class ListNews;
class ListSession;
class CarExportRun;
struct CarExportChoice;

class ListWindow : public QWidget {
  Q_OBJECT

 public:
  // `news` is what `session` posts to. `notifier` may be null: no desktop
  // notices then.
  ListWindow(ListSession& session, ListNews& news, DesktopNotifier* notifier, QWidget* parent = nullptr);
  ~ListWindow() override;

  ListSession& Session() { return session_; }

  // Shown, raised and active, with the song `select` selected when given.
  void ShowList(std::optional<SongId> select = std::nullopt);
  // Shown and raised with the song selected, the keyboard left where it
  // is: the main window that handed the song over goes on taking the next
  // address.
  void ShowBeside(std::optional<SongId> select);

  // Every address of the text into the list, as the add dialog does; what
  // was added and what was skipped.
  AddResult AddText(const QString& text);

  void SetFileOpener(LinkOpener opener) { open_ = std::move(opener); }
  void SetTextFileChooser(TextFileChooser chooser) { chooseTextFile_ = std::move(chooser); }
  void SetNoticePresenter(NoticePresenter presenter) { presentNotice_ = std::move(presenter); }
  // What the export to a car stick offers as sticks; the mounted ones by default.
  void SetCarStickFinder(std::function<std::vector<CarStick>()> finder) { findCarSticks_ = std::move(finder); }

  // The actions, by the names tests and the main window look them up by.
  QAction* Action(std::string_view name) const;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions();
  void Do(list_window::Action action);
  void Refresh();
  // The status line: the list's counts, the last add's and export's words.
  void ShowStatus();
  void ShowRowMenu(const QPoint& at);
  std::vector<SongId> SelectedIds() const;
  std::vector<Song> SelectedSongs() const;
  void Select(const std::vector<SongId>& ids);

  void OpenAddDialog();
  void AddOrOfferPage(const QString& text);
  void OfferPageSongs(const std::vector<FoundSong>& songs, SongSite site);
  void OpenFiles();
  void OpenFolders();
  void OpenSettings();
  void OpenCarExport();
  void StartCarExport(const CarExportChoice& choice, std::vector<CarSource> sources);
  void CarExportChanged();
  void WatchClipboard(bool on);
  void ClipboardChanged();
  void AllEnded(std::size_t done, std::size_t failed);

  ListSession& session_;
  DesktopNotifier* notifier_;
  ListModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* status_ = nullptr;
  QString lastAdd_;  // what the last adding skipped, shown after the counts
  // Addresses clipboard watching has added: each is added once.
  std::set<std::string> watched_;
  LinkOpener open_ = OpenWithDesktop;
  TextFileChooser chooseTextFile_ = ChooseTextFileWithDialog;
  NoticePresenter presentNotice_ = ShowNoticeBox;
  std::function<std::vector<CarStick>()> findCarSticks_ = FindCarSticks;
  // The export to a car stick under way, its words in the status line and
  // its cancel button beside them; the words of the last one stay.
  std::unique_ptr<CarExportRun> carRun_;
  std::filesystem::path carDestination_;
  QString carNews_;
  QPushButton* cancelCarExport_ = nullptr;
  // A change of the run is already posted to the window's thread.
  std::atomic<bool> carChangePosted_{false};
  // Last, so that the checks end before anything they answer to.
  PageChecks pageChecks_;
};

}  // namespace tunelark
