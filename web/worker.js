// The core in a Web Worker, so a long batch, a large settings file or a
// best-layout search never freezes the page. The first message brings the
// compiled module; then every {id, command, input} is answered in order
// with {id, output}. A long batch reports its rows as {progress: rows}.
(function () {
  'use strict';
  let core = null;
  const waiting = [];

  function answer(message) {
    const output = pelCallBytes(core, message.command, message.input);
    self.postMessage({ id: message.id, output: output }, [output.buffer]);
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
