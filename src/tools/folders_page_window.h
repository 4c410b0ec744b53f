// The Folders page: the paths of twelve special folders as links that open
// the folder in Explorer.
#pragma once
#include "base/shell.h"
#include "win/tab_page.h"

namespace corvel {

class FoldersPage : public TabPage {
 public:
  FoldersPage(Form& form, ShellOps& ops) : TabPage(form), ops_(ops) {}
  std::span<const ControlSpec> Layout() const override;
  void Bind() override;
  void FillFoldersPage();  // on every entry to the page

 private:
  ShellOps& ops_;
};

}  // namespace corvel
