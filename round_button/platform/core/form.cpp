/*
 * Passes each call on a form straight to the FormCore it owns, which keeps all the state and talks
 * to the host's driver; nothing is checked or cached on the way.
 */
#include "Quillon/Platform/form.h"

#include "core/form_core.h"

namespace Quillon::Platform {

Form::Form(std::unique_ptr<FormCore> core) : core_(std::move(core)) {}

// Deleting the core needs its complete type, which form_core.h supplies here.
Form::~Form() = default;

void Form::Add(Control& control, Point location) { core_->Add(control, location); }
void Form::Remove(Control& control) { core_->Remove(control); }
void Form::Show() { core_->Show(); }
// Focus, Enable, HandleOf and PaintCount throw std::invalid_argument for a control that is not on
// the form, whereas Remove ignores one.
void Form::Focus(Control& control) { core_->Focus(control); }
void Form::Enable(Control& control, bool enabled) { core_->Enable(control, enabled); }
Control* Form::FocusedControl() const { return core_->FocusedControl(); }
void Form::Close() { core_->Close(); }
bool Form::IsClosed() const { return core_->IsClosed(); }
void Form::Run() { core_->Run(); }
int Form::DoEvents() { return core_->DoEvents(); }
NativeHandle Form::Handle() const { return core_->Handle(); }
NativeHandle Form::HandleOf(const Control& control) const { return core_->HandleOf(control); }
int Form::PaintCount(const Control& control) const { return core_->PaintCount(control); }
Color Form::BackColor() const { return core_->BackColor(); }
void Form::BackColor(Color NewColor) { core_->BackColor(NewColor); }
const std::function<bool(Keys)>& Form::KeyPreview() const { return core_->KeyPreview(); }
void Form::KeyPreview(std::function<bool(Keys)> NewPreview) {
    core_->KeyPreview(std::move(NewPreview));
}

}  // namespace Quillon::Platform
