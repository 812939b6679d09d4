'use strict';
// Levels in addresses: bytes compressed (deflate) and written in base64url into the address's
// fragment, which never reaches a server. What a link unpacks to is capped, so that a crafted
// link cannot fill the browser's memory.
const KlivLink = (() => {
  const LARGEST = 1024 * 1024;  // bytes a link may unpack to

  function toBase64Url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('Der Link enthält Zeichen, die nicht zu ihm gehören.');
    const plain = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4));
    return Uint8Array.from(plain, (c) => c.charCodeAt(0));
  }

  async function pack(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return toBase64Url(new Uint8Array(await new Response(stream).arrayBuffer()));
  }

  // The bytes a packed text stands for; an Error with a message in German when it is damaged or
  // would unpack to more than LARGEST bytes.
  async function unpack(text) {
    const stream = new Blob([fromBase64Url(text)]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    const reader = stream.getReader();
    const parts = [];
    let size = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > LARGEST) {
          reader.cancel().catch(() => {});
          throw new Error('Der Link entpackt zu mehr als 1 MB; so groß ist kein Level.');
        }
        parts.push(value);
      }
    } catch (e) {
      if (e.message && e.message.startsWith('Der Link')) throw e;
      throw new Error('Der Link ist beschädigt: ' + e.message);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out;
  }

  // The fragment's fields: "#a=x&b=y" -> Map.
  function fields(hash) {
    const out = new Map();
    for (const part of hash.replace(/^#/, '').split('&')) {
      const at = part.indexOf('=');
      if (at > 0) out.set(part.slice(0, at), part.slice(at + 1));
    }
    return out;
  }

  return { pack, unpack, fields, toBase64Url, fromBase64Url, LARGEST };
})();
