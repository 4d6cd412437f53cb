#pragma once
// Fills schema messages through reflection, so tests, benchmarks and seed
// inputs can build a valid instance of any class without naming its fields.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <string>

namespace wire_fill {

// Sets the required fields, or every field when bAll is set, to values derived
// from the field number; repeated fields get nRepeat elements; sub-messages are
// filled the same way down to nDepth levels.
inline void FillMessage(google::protobuf::Message& msg, bool bAll, int nRepeat = 1, int nDepth = 4) {
  using google::protobuf::FieldDescriptor;
  const auto* desc = msg.GetDescriptor();
  const auto* refl = msg.GetReflection();
  for (int i = 0; i < desc->field_count(); ++i) {
    const FieldDescriptor* f = desc->field(i);
    if (!bAll && !f->is_required()) continue;
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE && nDepth == 0) continue;
    const int count = f->is_repeated() ? nRepeat : 1;
    for (int k = 0; k < count; ++k) {
      const int n = f->number() + k;
      switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
          f->is_repeated() ? refl->AddInt32(&msg, f, n) : refl->SetInt32(&msg, f, n);
          break;
        case FieldDescriptor::CPPTYPE_INT64:
          f->is_repeated() ? refl->AddInt64(&msg, f, 10000000000LL + n)
                           : refl->SetInt64(&msg, f, 10000000000LL + n);
          break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
          f->is_repeated() ? refl->AddDouble(&msg, f, n + 0.25) : refl->SetDouble(&msg, f, n + 0.25);
          break;
        case FieldDescriptor::CPPTYPE_STRING: {
          const std::string s = "\xb2\xe2\xca\xd4" + std::to_string(n);  // GBK text, as on the wire
          f->is_repeated() ? refl->AddString(&msg, f, s) : refl->SetString(&msg, f, s);
          break;
        }
        case FieldDescriptor::CPPTYPE_ENUM: {
          const auto* e = f->enum_type();
          const auto* v = e->value(e->value_count() - 1);
          f->is_repeated() ? refl->AddEnum(&msg, f, v) : refl->SetEnum(&msg, f, v);
          break;
        }
        case FieldDescriptor::CPPTYPE_MESSAGE:
          FillMessage(f->is_repeated() ? *refl->AddMessage(&msg, f) : *refl->MutableMessage(&msg, f),
                      bAll, nRepeat, nDepth - 1);
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace wire_fill
