/*
 * Wraps the ONNX Runtime C interface for CPU inference. The library is opened and its function
 * table fetched once, on the first create, and every later call goes through that cached table via
 * api(). create builds the session options, the shared environment and the session, then reads the
 * model's input and output names once so that run can find the wanted output by position. run
 * wraps the caller's float buffer as a tensor without copying it, asks for every output, checks
 * that the chosen one is a 32-bit float tensor and passes a view of it to a callback before the
 * scoped releasers free it.
 */
#include "image/background_removal/onnx_session.h"

#include <onnxruntime_c_api.h>

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/library_function.h"

namespace trevanquil {
namespace {

// The C interface level the program is written against; newer runtimes still serve it.
constexpr uint32_t ONNX_API_LEVEL = 18;
// Found through the program's run path: the build folder, or the installed library folder.
constexpr const char* ONNX_RUNTIME_LIBRARY = "libonnxruntime.so.1";

// The runtime is loaded when the first session is made, so that programs which never
// remove a background do not pay for mapping it at start.
const Result<const OrtApi*>& load_api() {
  // A function-local static is initialised once even with concurrent callers, so a failed load is
  // cached too and every later create returns the same error.
  static const Result<const OrtApi*> loaded = []() -> Result<const OrtApi*> {
    decltype(&OrtGetApiBase) get_api_base = nullptr;
    if (auto loaded = platform::load_library_function(ONNX_RUNTIME_LIBRARY, "OrtGetApiBase", get_api_base); !loaded) {
      return make_error("Background removal needs the ONNX Runtime library: " + loaded.message());
    }
    const OrtApiBase* base = get_api_base();
    // GetApi gives null when the library cannot serve level 18; that becomes an error here instead
    // of a crash on a later call.
    const OrtApi* api = base ? base->GetApi(ONNX_API_LEVEL) : nullptr;
    if (!api) return make_error("The ONNX Runtime library does not offer the API this program needs");
    return api;
  }();
  return loaded;
}

// Only reached once a session exists, so the runtime is loaded.
const OrtApi* api() { return *load_api(); }

// Takes the status' message and releases it; empty when the call succeeded.
std::optional<std::string> failure(OrtStatus* status) {
  // A null status is the runtime's way of reporting success.
  if (!status) return std::nullopt;
  std::string message = api()->GetErrorMessage(status);
  api()->ReleaseStatus(status);
  return message;
}

// Passed as the custom logger, so every runtime message, verbose ones included, is discarded.
void drop_runtime_log(void*, OrtLoggingLevel, const char*, const char*, const char*, const char*) {}

// The process-wide environment: made once, on the first successful attempt, and kept.
Result<OrtEnv*> environment() {
  static std::mutex mutex;
  static OrtEnv* env = nullptr;
  // The mutex makes concurrent first sessions share one environment; a failed attempt leaves env
  // null, so the next create tries again.
  std::lock_guard<std::mutex> hold(mutex);
  if (env) return env;
  OrtEnv* made = nullptr;
  if (auto error = failure(api()->CreateEnvWithCustomLogger(drop_runtime_log, nullptr, ORT_LOGGING_LEVEL_VERBOSE,
                                                             "default", &made))) {
    return make_error(*error);
  }
  env = made;
  return env;
}

// Scope guard that calls the release function on a non-null handle when the enclosing call
// returns, on error paths as well.
template <class Release, class T>
struct Releaser {
  Release release;
  T* value;
  ~Releaser() {
    if (value) release(value);
  }
};

const char* element_type_name(ONNXTensorElementDataType type) {
  switch (type) {
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT: return "f32";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_DOUBLE: return "f64";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT16: return "f16";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_UINT8: return "u8";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT8: return "i8";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT32: return "i32";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64: return "i64";
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_BOOL: return "bool";
    default: return "another type";
  }
}

// `inputs` picks input or output names; each name is allocated by the runtime's default allocator,
// copied into a string and freed straight away.
Result<std::vector<std::string>> read_names(OrtSession* session, bool inputs) {
  OrtAllocator* allocator = nullptr;
  if (auto error = failure(api()->GetAllocatorWithDefaultOptions(&allocator))) return make_error(*error);
  size_t count = 0;
  if (auto error = failure(inputs ? api()->SessionGetInputCount(session, &count)
                                  : api()->SessionGetOutputCount(session, &count))) {
    return make_error(*error);
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    char* name = nullptr;
    if (auto error = failure(inputs ? api()->SessionGetInputName(session, i, allocator, &name)
                                    : api()->SessionGetOutputName(session, i, allocator, &name))) {
      return make_error(*error);
    }
    names.emplace_back(name);
    if (auto error = failure(api()->AllocatorFree(allocator, name))) return make_error(*error);
  }
  return names;
}

}  // namespace

Result<std::unique_ptr<OnnxSession>> OnnxSession::create(const std::string& model_path) {
  if (const auto& loaded = load_api(); !loaded) return loaded.error();
  OrtSessionOptions* options = nullptr;
  if (auto error = failure(api()->CreateSessionOptions(&options))) return make_error(*error);
  // The options are released when create returns, on every path.
  Releaser<decltype(api()->ReleaseSessionOptions), OrtSessionOptions> release_options{api()->ReleaseSessionOptions,
                                                                                      options};
  auto env = environment();
  if (!env) return std::move(env).error();
  OrtSession* raw = nullptr;
  if (auto error = failure(api()->CreateSession(*env, model_path.c_str(), options, &raw))) return make_error(*error);
  // From here the session is owned, so a failure while reading names releases it through the
  // destructor.
  std::unique_ptr<OnnxSession> session(new OnnxSession(raw));
  auto inputs = read_names(raw, true);
  if (!inputs) return std::move(inputs).error();
  auto outputs = read_names(raw, false);
  if (!outputs) return std::move(outputs).error();
  session->input_names_ = std::move(*inputs);
  session->output_names_ = std::move(*outputs);
  return session;
}

OnnxSession::~OnnxSession() { api()->ReleaseSession(session_); }

Status OnnxSession::run(const std::string& input_name, std::vector<float>& input,
                        const std::vector<int64_t>& input_shape, const std::string& output_name,
                        const std::function<Status(const FloatTensorView&)>& use_output) {
  // The output's position among the names read at creation is also its index in the outputs array
  // that Run fills.
  const auto wanted = std::find(output_names_.begin(), output_names_.end(), output_name);
  if (wanted == output_names_.end()) return make_error(fmt::format("The model has no output named `{}`", output_name));
  const size_t wanted_index = static_cast<size_t>(wanted - output_names_.begin());

  OrtMemoryInfo* memory = nullptr;
  // CPU memory description used to wrap the caller's buffer; the tensor points into `input`, which
  // must stay alive until Run returns.
  if (auto error = failure(api()->CreateMemoryInfo("Cpu", OrtArenaAllocator, 0, OrtMemTypeDefault, &memory))) {
    return make_error(*error);
  }
  Releaser<decltype(api()->ReleaseMemoryInfo), OrtMemoryInfo> release_memory{api()->ReleaseMemoryInfo, memory};
  OrtValue* input_value = nullptr;
  // The size is in bytes: a 1 x 3 x 1024 x 1024 float input gives 12582912 bytes.
  if (auto error = failure(api()->CreateTensorWithDataAsOrtValue(
          memory, input.data(), input.size() * sizeof(float), input_shape.data(), input_shape.size(),
          ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &input_value))) {
    return make_error(*error);
  }
  Releaser<decltype(api()->ReleaseValue), OrtValue> release_input{api()->ReleaseValue, input_value};

  const char* input_names[] = {input_name.c_str()};
  std::vector<const char*> output_names;
  for (const auto& name : output_names_) output_names.push_back(name.c_str());
  // Null slots ask the runtime to allocate each output itself.
  std::vector<OrtValue*> outputs(output_names.size(), nullptr);
  OrtStatus* run_status = api()->Run(session_, nullptr, input_names, &input_value, 1, output_names.data(),
                                     output_names.size(), outputs.data());
  // Declared before the status check, so every filled slot is released on every path after Run,
  // including a failed Run; null slots are skipped.
  struct ReleaseAll {
    std::vector<OrtValue*>& values;
    ~ReleaseAll() {
      for (OrtValue* value : values) {
        if (value) api()->ReleaseValue(value);
      }
    }
  } release_outputs{outputs};
  if (auto error = failure(run_status)) return make_error(*error);

  OrtValue* output = outputs[wanted_index];
  int is_tensor = 0;
  if (auto error = failure(api()->IsTensor(output, &is_tensor))) return make_error(*error);
  if (!is_tensor) return make_error(fmt::format("The model's output `{}` is not a tensor", output_name));
  OrtTensorTypeAndShapeInfo* info = nullptr;
  if (auto error = failure(api()->GetTensorTypeAndShape(output, &info))) return make_error(*error);
  Releaser<decltype(api()->ReleaseTensorTypeAndShapeInfo), OrtTensorTypeAndShapeInfo> release_info{
      api()->ReleaseTensorTypeAndShapeInfo, info};
  ONNXTensorElementDataType type = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
  size_t rank = 0;
  if (auto error = failure(api()->GetTensorElementType(info, &type))) return make_error(*error);
  if (auto error = failure(api()->GetDimensionsCount(info, &rank))) return make_error(*error);
  FloatTensorView tensor;
  tensor.shape.resize(rank);
  if (auto error = failure(api()->GetDimensions(info, tensor.shape.data(), rank))) return make_error(*error);
  // A non-float output fails and names its element type, for example i64.
  if (type != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT) {
    return make_error(fmt::format("Cannot read the model's output `{}`: its elements are {}, expected f32", output_name,
                                  element_type_name(type)));
  }
  size_t element_count = 0;
  if (auto error = failure(api()->GetTensorShapeElementCount(info, &element_count))) return make_error(*error);
  float* data = nullptr;
  if (auto error = failure(api()->GetTensorMutableData(output, reinterpret_cast<void**>(&data)))) {
    return make_error(*error);
  }
  // The view points into the runtime's buffer, which release_outputs frees when run returns, so
  // use_output must copy anything it keeps.
  tensor.values = data;
  tensor.count = element_count;
  return use_output(tensor);
}

}  // namespace trevanquil
