;; ordalint-lsp for boot loader configurations with eglot: put this in your
;; init file. Files named config.plist, in any letter case, open in
;; ordalint-plist-mode, which is nxml-mode with the server; every other XML
;; file keeps nxml-mode and whatever server you gave it. To check more files,
;; list patterns of their names (letter case ignored) in ordalint-files, e.g.
;;   (setq ordalint-files '("config.plist" "*.plist"))
(defvar ordalint-files '("config.plist")
  "Wildcard patterns of the names of the files that ordalint-lsp checks.")
(defun ordalint-file-p ()
  "Whether the buffer's file name matches one of `ordalint-files'."
  (and buffer-file-name ordalint-files
       (let ((case-fold-search t))
         (string-match-p (mapconcat #'wildcard-to-regexp ordalint-files "\\|")
                         (file-name-nondirectory buffer-file-name)))))
(define-derived-mode ordalint-plist-mode nxml-mode "nXML/ordalint"
  "Major mode for a boot loader configuration, checked by ordalint-lsp.")
(add-to-list 'magic-mode-alist '(ordalint-file-p . ordalint-plist-mode))
;; A mode of its own, so that eglot's server for it is never reused for
;; other nxml-mode buffers of the project.
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs '((ordalint-plist-mode :language-id "xml") "ordalint-lsp")))
(add-hook 'ordalint-plist-mode-hook #'eglot-ensure)
