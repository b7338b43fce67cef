#pragma once
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/app_services.h"
#include "app/background_runner.h"
#include "app/host_name_resolver.h"
#include "app/liveness.h"
#include "app/refresh_control.h"
#include "app/row_appearance.h"
#include "app/row_menu_opener.h"
#include "app/row_origin.h"
#include "app/window_columns.h"
#include "app/window_counters.h"
#include "app/window_options.h"
#include "app/window_surface.h"
#include "app/window_texts.h"
#include "connlist/connection_list.h"
#include "snapshot/connection_snapshot.h"
#include "view/column_options.h"
#include "view/columns.h"
#include "view/connection_view_model.h"
#include "view/icon_list.h"
#include "view/row_menu.h"
#include "view/row_tint.h"
#include "view/shown_rows.h"

namespace halvane {

// The main window's behaviour, apart from any toolkit: the front end draws from its state and
// forwards every event to it through HandleEvent.
class MainWindowController : private IListWindow, private IRefreshHost {
 public:
  // The folder of a program file, with its trailing separator ("" for a bare name).
  static std::string ProgramDirectory(const std::string& programFile);
  static constexpr int kTimerIntervalMs = RefreshControl::kTimerIntervalMs;

  // A refresh reads the tables through `runner` and merges them when the read posts back to the
  // GUI thread; with a ThreadRunner the window stays responsive while the tables are read. The
  // first fill, at creation, reads on the GUI thread.
  MainWindowController(IMainWindowSurface& surface, IAppServices& services, IconBackends icons,
                       std::string homeUrl, std::string updateUrl,
                       std::unique_ptr<IBackgroundRunner> runner = MakeInlineRunner(),
                       RowOrigin origin = {});
  ~MainWindowController() override;
  MainWindowController(const MainWindowController&) = delete;
  MainWindowController& operator=(const MainWindowController&) = delete;

  // Form events
  void OnCreate();  // the twelve steps; errors inside go to surface.ShowError (the
                    // default error box) and the remaining steps are skipped
  bool MayClose();  // asks texts_.msgConfirmExit Yes/No; true = may close
  void OnClose();   // the window goes: a read still in flight is merged nowhere
  // Every event from the front end goes through HandleEvent, so an error escaping a handler
  // reaches the default error box (IMainWindowSurface::ShowError) and the program goes on.
  void HandleEvent(const std::function<void()>& handler);
  // Check boxes: the user's click (new state) and a change of state from code. Both run the
  // box's click handler when the state changes (a click always changes it).
  void OptionBoxClicked(OptionBox box, bool checked);
  void SetOptionChecked(OptionBox box, bool checked);
  // Buttons and timer. OnRefreshClicked starts the read of the tables and returns; the merge
  // follows on the GUI thread. A request while a refresh runs is kept (one at most) and runs
  // right after it.
  void OnRefreshClicked();
  void OnRefreshTimer();
  // 帮助, 更新 and 主页.
  void OnLinkClicked(LinkButton button);
  // The options menu's interval of the automatic refresh, in seconds (one of
  // WindowOptions::kRefreshChoices; any other is ignored), saved and used from the next tick.
  void ChooseRefreshSeconds(int seconds);
  // The options' states, the refresh interval and the settings file.
  const WindowOptions& Options() const { return options_; }
  // Whether the refresh button is enabled, the timer runs, a refresh is in flight.
  const RefreshControl& Refresh() const { return refresh_; }
  // Row commands, on the view's focused row. A click performed for a menu item (the double
  // click, the end-process button) does nothing while the last menu preparation left the item
  // disabled; the menu itself offers only enabled items.
  // "关闭连接": after the user's yes, the focused TCP connection is dropped and a refresh follows;
  // a failure is one message.
  void OnRowCommand(RowCommand command);
  void OnRowDoubleClicked();
  void OnEndProcessClicked();
  // What the connection view paints for each row.
  RowAppearance& Appearance() { return appearance_; }
  void OnHeaderClicked(int clickedColumn);  // -1: pressed and released on different captions
  // The row menu the pointer and the menu key open.
  RowMenuOpener& MenuOpener() { return menuOpener_; }
  // The header's menu: a checkable item for each column the user may show or hide. A choice is
  // applied and written to the settings file at once; a column's new width is kept and
  // written when the window closes.
  WindowColumns& Columns() { return columns_; }
  // F5 refreshes; Ctrl+C, Delete, Ctrl+Delete and Enter copy the report of, end the process of,
  // close the connection of and open the details of the focused row, while the row menu would
  // offer that command.
  void OnViewKey(ViewKey key);
  // The button beside the access note: asks for the rights to see every account again.
  void OnAuthoriseClicked();
  // Ctrl+1 to Ctrl+9: sorts by the `number`-th column shown that a click sorts by, as a click on
  // its caption does; a number beyond them does nothing.
  void OnSortKey(int number);
  // The filter box's text changed: the view shows only the rows it keeps, from now on and
  // after every refresh; the terms that mean nothing are marked in the box.
  void FilterChanged(const std::string& text);
  // "导出…": the rows shown, closed rows left out, into a file the save dialog names.
  void ExportClick();
  // "远程主机…": asks for an SSH destination and opens a window of its own for it, unless the
  // destination could be taken for anything else.
  void RemoteHostClick();
  // A remote host's window: its link changed; the top panel says so.
  void LinkChanged(LinkState state, const std::string& detail);
  // The window's caption: the main caption, and the host for a remote host's window.
  std::string Caption() const;
  // State the front end draws from
  ConnectionViewModel& ViewModel();
  // The rows the view shows, in display order: every row, or the ones the filter keeps.
  const ShownRows& Shown() const { return shown_; }
  // Whether the window stays on top of others.
  bool Topmost() const;
  const WindowCounters& Counters() const { return counters_; }

  // The folders and texts the window found at creation, and its web addresses.
  const WindowTexts& Texts() const { return texts_; }
  bool Creating() const { return creating_; }

 private:
  std::string HelpPath() const;
  void OnHelpClicked();
  void OnHomePageClicked();
  void OnUpdateClicked();
  void OnDetailsChosen();
  // `askFirst`: a key asked for it, and a key is pressed by accident more easily than a button
  // or a menu item is chosen.
  void OnEndProcessChosen(bool askFirst = false);
  void OnCopyChosen();
  void OnLocateChosen();
  void OnPropertiesChosen();
  void OnCloseConnectionChosen();
  // IListWindow: what the connection list reads from and writes to the window.
  bool ShowLocalChecked() const override;
  bool KeepClosedRows() const override;
  void SetNetCount(const std::string& text) override;
  void SetAppCount(const std::string& text) override;
  // IRefreshHost: what a refresh asks of the window.
  bool AutoRefreshChecked() const override;
  void RunHandler(const std::function<void()>& handler) override;
  void RefreshEnded() override;
  void RowsMerged() override;
  void ApplyFilter();
  // The "目标主机" column: names from the cache for every row, lookups for the rest; the names
  // that arrived, into their rows.
  void NameRows();
  void HostNamesAnswered(const HostNameResolver::Names& names);
  void IndexRowsByAddress();
  void ClearHostNames();
  HostNameResolver* HostNames();
  void KeepSelectionShown();
  void ShowFilterCount();
  std::vector<int> SearchedColumns() const;

  void RunCreationSteps();
  void ClearRows();
  void SetTexts();
  void ChangeCheckBox(OptionBox box, bool checked);
  void RunClickHandler(OptionBox box);
  void RunEffectOf(OptionBox box);
  // The options' click handlers, run by RunClickHandler when a box or menu item changes.
  void OnShowLocalClicked();
  void OnAutoRefreshClicked();
  void OnAlwaysTopClicked();
  void OnShowInfoClicked();
  void OnShowIpv6Clicked();      // the "显示IPv6连接" item of the options menu
  void OnHighlightClicked();     // the "高亮显示变化" item of the options menu
  void OnResolveNamesClicked();  // the "解析主机名" item of the options menu
  void LoadSettings();
  void ApplyLoadedSettings(const WindowOptions::States& stored);
  void SaveSetting(OptionBox box);
  void RequestFullView();
  void FullViewDecided(bool obtained);
  void UpdateAccessNote();
  void SavePlace();
  ConnectionRow* FocusedRecord();
  bool IsSystemProgramPath(const std::string& path) const;

  IMainWindowSurface& surface_;
  IAppServices& services_;
  const RowOrigin origin_;

  // The window's own fields.
  bool creating_ = false;
  WindowTexts texts_;
  // The controls of the layout, in their initial states.
  WindowOptions options_;
  bool topmost_ = true;             // stay-on-top from creation; follows the box
  std::exception_ptr saveFailure_;  // the first save a click's handler could not make
  WindowColumns columns_;
  WindowCounters counters_;
  ConnectionViewModel viewModel_;
  ShownRows shown_{viewModel_};
  RowAppearance appearance_;
  RowMenuOpener menuOpener_;
  std::string filterText_;
  std::string filterCountText_;  // as the sentence shows it

  ConnectionSnapshot snapshot_;
  std::unique_ptr<ConnectionList> list_;  // made once the path-less descriptions are set

  // Made at the first lookup; lookups answer through the surface's PostToGuiThread.
  std::unique_ptr<HostNameResolver> hostNames_;
  bool hostNamesUnavailable_ = false;  // the platform has no lookup
  // The rows by remote address, for the names that arrive; valid for one set of rows.
  std::unordered_map<std::string, std::vector<ListRow*>> rowsByAddress_;
  std::uint64_t indexedRowSet_ = ~std::uint64_t{0};

  bool fullViewDecided_ = false;  // the answer to RequestFullView has come
  Liveness liveness_;             // the answer to RequestFullView checks it on the GUI thread
  // Last: destroyed first, ending the read in flight before the snapshot and the list go.
  RefreshControl refresh_;
};

}  // namespace halvane
