// A text in the page's address: compressed (deflate, the browser's own
// CompressionStream) and in Base64 for URLs, after '#', the part of an
// address that a browser never sends. Opening such an address opens the
// text in the editor.

async function through(stream, bytes) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

function base64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The address of the page (href, without its fragment) holding the file's
// bytes and name.
export async function linkOf(href, bytes, name) {
  const data = base64url(await through(new CompressionStream('deflate-raw'), bytes));
  return `${href.replace(/#.*$/, '')}#name=${encodeURIComponent(name)}&text=${data}`;
}

// The bytes and name a fragment ('#name=...&text=...') holds; null when it
// holds none, or none that decompresses.
export async function textOfLink(hash) {
  const fields = new URLSearchParams(hash.replace(/^#/, ''));
  const data = fields.get('text');
  if (!data || !/^[A-Za-z0-9_-]+$/.test(data)) return null;
  try {
    const bytes = await through(new DecompressionStream('deflate-raw'), fromBase64url(data));
    return { bytes, name: fields.get('name') || 'config.plist' };
  } catch (e) {
    return null;
  }
}
