#pragma once

class BoundComboBox;

// Tells assistive technology that the caption of `box` has changed, in the events the
// platform's screen readers speak for a drop-down. Call it only while
// QAccessible::isActive().
void announce_caption_change(BoundComboBox* box);
