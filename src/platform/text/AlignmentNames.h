#pragma once
#include "platform/content/FieldTraits.h"
#include "platform/text/TextLayout.h"

// Content names of the text alignments, shared by every text component that has them as fields.
ENGINE_ENUM(engine::HorizontalAlignment, {"left", engine::HorizontalAlignment::left},
            {"center", engine::HorizontalAlignment::center}, {"right", engine::HorizontalAlignment::right})
ENGINE_ENUM(engine::VerticalAlignment, {"top", engine::VerticalAlignment::top}, {"middle", engine::VerticalAlignment::middle},
            {"bottom", engine::VerticalAlignment::bottom})
