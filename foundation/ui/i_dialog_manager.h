#pragma once
// IDialogManager: what a dialog needs of the manager that opened it. The typed open is a
// template on each manager (GetOrAddDialog<T>).
namespace Brevik::Core::Dialog {

class DialogBase;

class IDialogManager {
  public:
    virtual ~IDialogManager() = default;
    virtual void CloseAll(bool withAnimation) = 0;
    // Told once by each dialog it opened, when that dialog has closed.
    virtual void OnDialogClosed(DialogBase& dialog) = 0;
    virtual void Init() = 0;
};

}  // namespace Brevik::Core::Dialog
