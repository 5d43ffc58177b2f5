;; ordalint-lsp for nxml-mode buffers (a .plist is one) with eglot: put this
;; in your init file.
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs '((nxml-mode :language-id "xml") "ordalint-lsp")))
(add-hook 'nxml-mode-hook #'eglot-ensure)
