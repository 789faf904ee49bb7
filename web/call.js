// One call into an instance of the core (pelminar-core.wasm through
// pel_call): a command name and its input in, the answer's bytes out. The
// page's own instance answers the key rules at once; the worker's does the
// rest (web/worker.js).
// eslint-disable-next-line no-unused-vars
function pelCallBytes(core, command, input) {
  'use strict';
  const encoder = new TextEncoder();
  const bytes = typeof input === 'string' ? encoder.encode(input) : input;
  const name = encoder.encode(command + '\0');
  const namePtr = core._malloc(name.length);
  const inputPtr = core._malloc(bytes.length + 1);
  core.HEAPU8.set(name, namePtr);
  core.HEAPU8.set(bytes, inputPtr);
  const out = core._pel_call(namePtr, inputPtr, bytes.length);
  const result = core.HEAPU8.slice(out, out + core._pel_output_length());
  core._free(namePtr);
  core._free(inputPtr);
  return result;
}

// An instance of the core from a compiled module: the page compiles the
// wasm once and hands the module to every worker it starts.
// eslint-disable-next-line no-unused-vars
function pelInstance(module, extra) {
  'use strict';
  const config = Object.assign({}, extra || {}, {
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  });
  return PelminarCore(config);
}
