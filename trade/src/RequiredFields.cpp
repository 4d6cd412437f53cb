/*
 * Walks a protobuf message by reflection and gives unset required scalar fields their schema
 * default, descending into nested messages. Values already set are kept, and absent optional
 * submessages stay absent.
 */
#include "RequiredFields.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

void FillRequired(google::protobuf::Message& msg) {
  using FD = google::protobuf::FieldDescriptor;
  const auto* d = msg.GetDescriptor();
  const auto* r = msg.GetReflection();
  for (int i = 0; i < d->field_count(); ++i) {
    const FD* f = d->field(i);
    if (f->is_repeated()) {
      // Elements already in the list are completed in place. An empty list stays empty, and
      // repeated scalars need nothing.
      if (f->cpp_type() == FD::CPPTYPE_MESSAGE)
        for (int k = 0; k < r->FieldSize(msg, f); ++k)
          FillRequired(*r->MutableRepeatedMessage(&msg, f, k));
      continue;
    }
    if (f->cpp_type() == FD::CPPTYPE_MESSAGE) {
      // MutableMessage creates a missing required submessage, which also marks it present. The
      // HasField test keeps an absent optional one from being created here.
      if (f->is_required() || r->HasField(msg, f)) FillRequired(*r->MutableMessage(&msg, f));
      continue;
    }
    // Setting a field marks it present even when the value equals the default.
    if (!f->is_required() || r->HasField(msg, f)) continue;
    switch (f->cpp_type()) {
      case FD::CPPTYPE_INT32: r->SetInt32(&msg, f, f->default_value_int32()); break;
      case FD::CPPTYPE_INT64: r->SetInt64(&msg, f, f->default_value_int64()); break;
      case FD::CPPTYPE_UINT32: r->SetUInt32(&msg, f, f->default_value_uint32()); break;
      case FD::CPPTYPE_UINT64: r->SetUInt64(&msg, f, f->default_value_uint64()); break;
      case FD::CPPTYPE_DOUBLE: r->SetDouble(&msg, f, f->default_value_double()); break;
      case FD::CPPTYPE_FLOAT: r->SetFloat(&msg, f, f->default_value_float()); break;
      case FD::CPPTYPE_BOOL: r->SetBool(&msg, f, f->default_value_bool()); break;
      case FD::CPPTYPE_ENUM: r->SetEnum(&msg, f, f->default_value_enum()); break;
      case FD::CPPTYPE_STRING: r->SetString(&msg, f, f->default_value_string()); break;
      default: break;
    }
  }
}
