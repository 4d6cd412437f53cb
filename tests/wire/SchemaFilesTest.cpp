// The five schema files as the generated pool holds them. The serialized
// descriptor sizes change with any name, number, label, type, default, option
// or order of declaration, so they pin the whole transcription.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace {

using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::FileDescriptorProto;

// Looks up each schema file by name in the pool that the linked generated code fills, and compares
// its package, size, counts and options with one row of a table. The table feeds a parameterized
// test, so a new row is a new test. The other tests read default instances through reflection,
// with Prototype finding the class by its short name, and then call generated accessors and
// enumeration helpers directly. They share no mutable state and can run in any order.
struct SchemaFile {
  const char* name;
  const char* package;
  std::size_t descriptorSize;
  int messages;
  int enums;
  bool importsCore;
  bool javaOptions;
};

// A change to a .proto file needs its row changed with it, usually the size first. The size leaves
// out source comments, so rewording a comment in a schema does not alter it.
constexpr SchemaFile kFiles[] = {
    {"qx_quote.proto", "QX.TRADE.QUOTE_PROTO", 539, 6, 0, false, false},
    {"qx_tradeserver_out_struct.proto", "QX.TRADE.OUTSTRUCT_PROTO", 40389, 132, 46, false, true},
    {"qx_tradeserver_out_struct_jw.proto", "QX.TRADE.OUTSTRUCT_PROTO", 1250, 4, 0, true, true},
    {"qx_tradeserver_out_struct_lt.proto", "QX.TRADE.OUTSTRUCT_PROTO", 9777, 44, 0, true, true},
    {"qx_tradeserver_out_struct_sl.proto", "QX.TRADE.OUTSTRUCT_PROTO", 21341, 129, 3, true, true},
};

// gtest finds this by argument lookup when it prints the parameter. Without it a failure would
// show the raw bytes of the struct, so it must stay in the same namespace as SchemaFile.
void PrintTo(const SchemaFile& f, std::ostream* os) { *os << f.name; }

class SchemaFileTest : public ::testing::TestWithParam<SchemaFile> {};

TEST_P(SchemaFileTest, IsRegisteredAsDeclared) {
  const SchemaFile& want = GetParam();
  const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(want.name);
  // Must stop the test here: every check below reads through file.
  ASSERT_NE(file, nullptr) << want.name << " is not in the generated pool";

  FileDescriptorProto proto;
  file->CopyTo(&proto);
  EXPECT_EQ(proto.ByteSizeLong(), want.descriptorSize);
  EXPECT_EQ(file->message_type_count(), want.messages);
  EXPECT_EQ(file->enum_type_count(), want.enums);
  EXPECT_EQ(file->package(), want.package);
  EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO2);
  EXPECT_EQ(file->service_count(), 0);
  EXPECT_EQ(file->extension_count(), 0);
  // The count is asserted before dependency(0) is read, since that index is valid only when there
  // is an import.
  if (want.importsCore) {
    ASSERT_EQ(file->dependency_count(), 1);
    EXPECT_EQ(file->dependency(0)->name(), "qx_tradeserver_out_struct.proto");
  } else {
    EXPECT_EQ(file->dependency_count(), 0);
  }
  // An unset string option reads as empty, so one comparison serves the rows with and without Java
  // options.
  EXPECT_EQ(file->options().java_package(), want.javaOptions ? "com.trade.core.model" : "");
  EXPECT_EQ(file->options().java_outer_classname(), want.javaOptions ? "QXTrade" : "");
  // Presence is checked rather than the value, because an unset optimize_for reads as its default,
  // SPEED, and would look the same as one written out.
  EXPECT_FALSE(file->options().has_optimize_for());
  // The counts in the table cover top-level types only. With nothing nested in a message, they
  // cover every type of the file.
  for (int i = 0; i < file->message_type_count(); ++i) {
    EXPECT_EQ(file->message_type(i)->nested_type_count(), 0);
    EXPECT_EQ(file->message_type(i)->enum_type_count(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(AllFiles, SchemaFileTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) {
                           // A gtest name may hold only letters, digits and underscores, so it is
                           // cut at the dot: "qx_quote.proto" becomes "qx_quote".
                           std::string n = info.param.name;
                           return n.substr(0, n.find('.'));
                         });

// The returned instance belongs to the generated factory and is shared: callers only read it and
// must not delete it. The check is an EXPECT because ASSERT cannot be used in a function that
// returns a value.
const google::protobuf::Message& Prototype(const std::string& name) {
  const auto* desc =
      DescriptorPool::generated_pool()->FindMessageTypeByName("QX.TRADE.OUTSTRUCT_PROTO." + name);
  EXPECT_NE(desc, nullptr) << name;
  return *google::protobuf::MessageFactory::generated_factory()->GetPrototype(desc);
}

// What an unset optional field reads as: a declared default, else the first
// listed value of its enumeration (which need not be 0), else zero.
TEST(SchemaDefaults, UnsetOptionalFieldsReadTheirDefaults) {
  struct Case {
    const char* message;
    const char* field;
    const char* enumValue;  // null for a number field
    double number;
  };
  const std::vector<Case> cases = {
      {"OutGetUserFundFlowReq", "eSort", "E_Sort_Direction_Asc", 0},
      {"SLOutGetUserFundFlowReq", "eSort", "E_Sort_Direction_Asc", 0},
      {"OutNewOrderReq", "eTpSlPriceType", "E_Patio_Or_Fixed_FIXED_TYPE", 0},
      {"OutB2EReqExchRes", "eRepeatSend", "E_Bool_No", 0},
      {"OutGetHisReq", "eSortType", "E_Sort_Asc", 0},
      {"OutPCUserRegisterReq", "eIdType", "E_ID_Type_Company", 0},  // no value 0: first listed
      {"OutLoginRes", "eUserType", "E_UserType_Other", 0},
      {"OutNewOrderReq", "dbTpPercent", nullptr, 0},
      {"OutGetHisReq", "iCount", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + "." + c.field);
    const auto& proto = Prototype(c.message);
    const FieldDescriptor* f = proto.GetDescriptor()->FindFieldByName(c.field);
    ASSERT_NE(f, nullptr);
    const auto* refl = proto.GetReflection();
    // Shows that the value read next is a default and not something that was set.
    EXPECT_FALSE(refl->HasField(proto, f));
    // A reflection getter aborts when the field has another type, so the getter is chosen by row
    // and field type. A number row must name a double or an int64 field.
    if (c.enumValue) {
      EXPECT_EQ(refl->GetEnum(proto, f)->name(), c.enumValue);
    } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE) {
      EXPECT_EQ(refl->GetDouble(proto, f), c.number);
    } else {
      EXPECT_EQ(refl->GetInt64(proto, f), static_cast<int64_t>(c.number));
    }
  }
}

TEST(SchemaDefaults, GeneratedAccessorsAgreeWithReflection) {
  QX::TRADE::OUTSTRUCT_PROTO::OutGetUserFundFlowReq req;
  EXPECT_EQ(req.esort(), QX::TRADE::OUTSTRUCT_PROTO::E_Sort_Direction_Asc);
  QX::TRADE::OUTSTRUCT_PROTO::SLOutNewOrderReq slReq;
  // Presence is tracked apart from the value, so a number that was never set can be told from a 0
  // that was.
  EXPECT_FALSE(slReq.has_iordersn());
}

// Value names live in the package scope: the same character means different
// things in different enumerations and each is read through its own.
TEST(SchemaEnums, SameCodeDiffersByEnumeration) {
  namespace P = QX::TRADE::OUTSTRUCT_PROTO;
  // 49 is the character '1', which both enumerations use as a code.
  EXPECT_EQ(P::E_TradeType_Open, 49);
  EXPECT_EQ(P::E_OpType_Pc, 49);
  EXPECT_EQ(P::E_TradeType_Name(static_cast<P::E_TradeType>(49)), "E_TradeType_Open");
  EXPECT_EQ(P::E_OpType_Name(static_cast<P::E_OpType>(49)), "E_OpType_Pc");
  EXPECT_FALSE(P::E_Channel_IsValid(100));  // the gap between 'c' and 'e'
  // 130 lies past the 7-bit characters, so a listed value need not be a character code.
  EXPECT_TRUE(P::E_Channel_IsValid(130));
  EXPECT_EQ(P::E_AgentUser_Type_DirectCustomer, 1);
}

}  // namespace
