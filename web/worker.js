// The core in a Web Worker, so a long batch, a large settings file or a
// best-layout search never freezes the page. The first message brings the
// compiled module; then every {id, command, input} is answered in order
// with {id, output} (and the output's base64 when asked, up to a length).
// A long batch reports its rows as {progress: rows}.
(function () {
  'use strict';
  let core = null;
  const waiting = [];

  // The settings' bytes as the page stores them, made here: base64 of a
  // large file would hold the page's only thread.
  function toBase64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }

  function answer(message) {
    const output = pelCallBytes(core, message.command, message.input);
    const reply = { id: message.id, output: output };
    if (message.base64) reply.base64 = ((output.length + 2) / 3) * 4 <= message.base64 ? toBase64(output) : null;
    self.postMessage(reply, [output.buffer]);
  }

  self.onmessage = (event) => {
    const message = event.data;
    if (message.module) {
      pelInstance(message.module, { pelProgress: (rows) => self.postMessage({ progress: rows }) }).then((c) => {
        core = c;
        waiting.splice(0).forEach(answer);
      });
    } else if (core) {
      answer(message);
    } else {
      waiting.push(message);
    }
  };
})();
