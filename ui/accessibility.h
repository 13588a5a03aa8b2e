#pragma once

namespace lab3 {

class TLab3Form;

// What a screen reader finds in the window: captions as labels, the blocks as
// groupings named by their titles, the speed field as a spin button named by
// its caption, and one object per indicator whose description is its state.
// The picture controls are left out.
//
// The interfaces: installed before the window's widgets are made, so that
// none of them is first described by Qt's defaults.
void installAccessibleInterfaces();
// The indicators' objects and the speed field's value events, once the
// window is built.
void addAccessibleIndicators(TLab3Form &form);

} // namespace lab3
