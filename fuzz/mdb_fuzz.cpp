// brevik-mdb's inputs from any bytes: a schema file and a content table either load and
// check (errors listed) or fail with std::runtime_error naming the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tools/mdb/schema.h"
#include "tools/mdb/source_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string schemaText = in.ConsumeRandomLengthString(4000);
    const std::string tableText = in.ConsumeRemainingBytesAsString();
    fuzz::ClearScratch();
    fuzz::WriteFile(fuzz::Scratch() / "schema.json", schemaText);
    fuzz::WriteFile(fuzz::Scratch() / "content" / "ItemMaster.json", tableText);

    std::vector<std::string> errors;
    const auto tables = mdb::LoadSourceFolder(fuzz::Scratch() / "content", errors);
    try {
        const auto schema = mdb::Schema::Load(fuzz::Scratch() / "schema.json");
        for (const auto& table : tables) schema.Check(table, errors);
        (void)schema.Collections();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
