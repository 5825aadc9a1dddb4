// setup's group-manager step: every group of the tables shown or created, and its items replaced
// and added, while the wait dialog is up.
#include "installers/setup/progman_dde.h"
#include "installers/setup/setup_app.h"
#include "installers/setup/wait_cursor.h"

namespace setup {

int CSetupApp::MakeProgmanItems() {
  SetupTables& t = Tables();
  // With no groups, the group manager is not contacted at all.
  if (t.Settings.GroupCount == 0) return 0;
  CProgmanDde dde;
  // When no conversation can be opened, no group is made; the user gets one warning and the step
  // reports 1.
  if (!dde.Connect()) {
    mfc::AfxMessageBox(Sj(text::kNoDde).c_str(), win::MB_OK | win::MB_ICONWARNING);
    return 1;
  }
  CProgmanDlg wait;
  wait.Create(kProgmanDialog);
  {
    WaitCursor cursor;
    for (int g = 0; g < t.Settings.GroupCount; ++g) {
      const GroupRecord& group = t.Groups[static_cast<std::size_t>(g)];
      // ShowGroup is tried first, and CreateGroup only when showing fails. When both fail, the
      // group's items are skipped after a warning.
      if (!dde.ShowGroup(group.Name.c_str(), 1) && !dde.CreateGroup(group.Name.c_str())) {
        mfc::AfxMessageBox(Sj(text::kGroupFailed).c_str(), win::MB_OK | win::MB_ICONWARNING);
        continue;
      }
      for (int i = 0; i < group.ItemCount; ++i) {
        const std::string& name = group.ItemName[static_cast<std::size_t>(i)];
        // The item of that name is replaced before the new one is added, whether or not the
        // replace succeeds.
        dde.ReplaceItem(name.c_str());
        std::string command = group.Command[static_cast<std::size_t>(i)];
        // Only the command gets macro expansion; the item name is sent as written in the tables.
        ExpandMacros(command, t.Settings);
        if (!dde.AddItem(command.c_str(), name.c_str())) {
          mfc::AfxMessageBox(Sj(text::kItemFailed).c_str(), win::MB_OK | win::MB_ICONWARNING);
        }
      }
    }
  }
  // The wait dialog goes away before the conversation ends. The destructor of dde would also
  // disconnect.
  wait.DestroyWindow();
  dde.Disconnect();
  return 0;
}

}  // namespace setup
